// Translation of text keys through the host's language files.
#ifndef HOST_CHANGE_H
#define HOST_CHANGE_H

#include <QString>

class Change
{
public:
    // Translated text of `key`; an unknown key translates to itself.
    static QString tr(const QString& key, const char* context);
    // "en" or "zh_CN"; the initial language comes from $CONNMGR_LANG or the
    // ("LANGUAGE", "current") setting, else "en".
    static bool SetLanguage(const QString& language);
    static QString Language();
};

#endif
