// The tokens the configuration reader walks: those of an XML reader over the
// file's content, or those an earlier walk of the same content recorded. A
// tool that reads one file for many cards parses it once and replays it for
// every further card; the reader decides the same either way, token by
// token, position by position.
//
// The content is checked for UTF-8 before the XML reader gets it: the XML
// reader decodes its input ahead of what it has parsed and would report a
// bad byte where it stands at the time, often on the first line, with
// nothing read. It gets the bytes before the first bad one instead, and
// the walk ends with the encoding error at that byte.
#ifndef NETSETTING_CONFIG_TOKENS_H
#define NETSETTING_CONFIG_TOKENS_H

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <QVector>
#include <QXmlStreamAttributes>
#include <QXmlStreamReader>

#include <initializer_list>

// Where the first byte that is not UTF-8 stands: its line (from 1) and
// column (from 1, the byte itself), and the offset before it, counted as
// the XML reader counts characters, in UTF-16 code units.
struct ConfigEncodingStop
{
    bool found = false;
    qint64 validBytes = 0; // bytes before it
    qint64 line = 1;
    qint64 column = 1;
    qint64 offset = 0;
    uchar byte = 0; // the bad byte
};

// Checks `content` when it is UTF-8 (no byte-order mark of UTF-16 or UTF-32
// and no other encoding declared).
ConfigEncodingStop findEncodingStop(const QByteArray& content);

// The tokens of one walk, for replaying it.
class NetSettingConfigRecording
{
public:
    bool isEmpty() const { return m_tokens.isEmpty(); }
    // The walk reached the end of the document.
    bool isComplete() const
    {
        return !m_tokens.isEmpty() && m_tokens.constLast().type == QXmlStreamReader::EndDocument;
    }

    // Marks every `element` that holds none of `holding` as a span a replay
    // may pass over, keyed by the value of its `attribute`.
    void markSpans(QLatin1String element, QLatin1String attribute, std::initializer_list<QLatin1String> holding);
    // The key of the spans whose attribute is `value`, -1 for none.
    int spanKey(const QString& value) const { return m_spanKeys.value(value, -1); }

private:
    friend class NetSettingConfigTokens;
    struct Token
    {
        QXmlStreamReader::TokenType type;
        int name;       // in m_names, -1 for none
        int attributes; // in m_attributes, -1 for none
        int textSize;
        bool declaresEntities;
        qint64 line;
        qint64 column;
        qint64 offset;
        int spanEnd = -1; // a span's start: the index of its end token
        int spanKey = -1;
        // A span's start: the index after the run of spans it begins or
        // stands in, with nothing between them but text and comments.
        int runEnd = -1;
    };
    int nameIndex(QStringView name);
    void markRuns();

    QVector<Token> m_tokens;
    QVector<QString> m_names; // the few element names of a file, each once
    QVector<QXmlStreamAttributes> m_attributes;
    QString m_error;
    QHash<QString, int> m_spanKeys;
    QHash<int, QVector<int>> m_spanStarts; // by key, in order
};

class NetSettingConfigTokens
{
public:
    using TokenType = QXmlStreamReader::TokenType;

    // The tokens of `reader`, which reads the bytes before `stop`; with
    // `recording`, each is also recorded.
    NetSettingConfigTokens(QXmlStreamReader* reader, const ConfigEncodingStop& stop,
                           NetSettingConfigRecording* recording);
    // The tokens `recording` holds, in order; with `keptSpans`, the spans
    // (see markSpans) of other keys are passed over as if they were not
    // there.
    explicit NetSettingConfigTokens(const NetSettingConfigRecording* recording,
                                    const QVector<int>* keptSpans = nullptr);
    NetSettingConfigTokens(const NetSettingConfigTokens&) = delete;
    NetSettingConfigTokens& operator=(const NetSettingConfigTokens&) = delete;

    TokenType readNext()
    {
        if (m_replay)
            return replayNext();
        TokenType type = m_reader->readNext();
        if (Q_UNLIKELY(m_stop.found) && (type == QXmlStreamReader::Invalid || type == QXmlStreamReader::EndDocument))
            type = stopAtBadByte(type);
        if (Q_UNLIKELY(m_recording != nullptr))
            record(type);
        return type;
    }
    TokenType tokenType() const
    {
        if (m_replay)
            return m_pastEnd ? QXmlStreamReader::Invalid : m_token ? m_token->type : QXmlStreamReader::NoToken;
        return m_atBadByte ? QXmlStreamReader::Invalid : m_reader->tokenType();
    }
    bool isStartElement() const { return tokenType() == QXmlStreamReader::StartElement; }
    QStringView name() const
    {
        if (!m_replay)
            return m_reader->name();
        return m_token && m_token->name >= 0 ? QStringView(m_replay->m_names.at(m_token->name)) : QStringView();
    }
    QXmlStreamAttributes attributes() const
    {
        if (!m_replay)
            return m_reader->attributes();
        return m_token && m_token->attributes >= 0 ? m_replay->m_attributes.at(m_token->attributes)
                                                   : QXmlStreamAttributes();
    }
    // Characters of the current token's text (of text, a comment, a
    // document type declaration or an entity reference).
    qint64 textSize() const
    {
        if (!m_replay)
            return m_reader->text().size();
        return m_token ? m_token->textSize : 0;
    }
    // The current token is a document type declaration declaring entities.
    bool declaresEntities() const;
    bool atEnd() const
    {
        if (!m_replay)
            return m_reader->atEnd();
        const TokenType type = tokenType();
        return type == QXmlStreamReader::EndDocument || type == QXmlStreamReader::Invalid;
    }
    bool hasError() const { return tokenType() == QXmlStreamReader::Invalid && !errorString().isEmpty(); }
    QString errorString() const;
    qint64 lineNumber() const;
    qint64 columnNumber() const;
    qint64 characterOffset() const;

private:
    using Token = NetSettingConfigRecording::Token;
    TokenType replayNext();
    TokenType stopAtBadByte(TokenType type);
    void record(TokenType type);

    QXmlStreamReader* m_reader = nullptr;
    ConfigEncodingStop m_stop;
    bool m_atBadByte = false;
    NetSettingConfigRecording* m_recording = nullptr;

    const NetSettingConfigRecording* m_replay = nullptr;
    const QVector<int>* m_keptSpans = nullptr;
    QVector<int> m_keptStarts; // the starts of the spans kept, in order
    int m_keptStart = 0;       // the first of them not behind the replay
    const Token* m_token = nullptr;
    int m_next = 0;
    bool m_pastEnd = false; // read on after a walk that ended otherwise
};

#endif
