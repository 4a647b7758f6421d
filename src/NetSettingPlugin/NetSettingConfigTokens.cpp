#include "NetSettingConfigTokens.h"

#include <algorithm>
#include <cstring>

namespace
{
// Whether the document is read as UTF-8: no byte-order mark or zero bytes of
// UTF-16 or UTF-32 at its start, and an XML declaration, if any, declaring
// no other encoding.
bool readAsUtf8(const QByteArray& content)
{
    const QByteArray start = content.left(4);
    if (start.startsWith("\xFE\xFF") || start.startsWith("\xFF\xFE") || start.contains('\0'))
        return false;
    if (!content.startsWith("<?xml"))
        return true;
    const int end = content.indexOf("?>");
    const QByteArray declaration = content.left(end < 0 ? 256 : end);
    const int at = declaration.indexOf("encoding");
    if (at < 0)
        return true;
    const int open = declaration.indexOf('=', at);
    int quote = open < 0 ? -1 : open + 1;
    while (quote >= 0 && quote < declaration.size() && (declaration.at(quote) == ' ' || declaration.at(quote) == '\t'))
        ++quote;
    if (quote < 0 || quote >= declaration.size())
        return true;
    const int close = declaration.indexOf(declaration.at(quote), quote + 1);
    // Codec names match without case and punctuation ("utf8", "UTF-8").
    QByteArray name;
    for (char c : declaration.mid(quote + 1, close < 0 ? -1 : close - quote - 1))
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            name += char(c | 0x20);
    return name == "utf8";
}

// Bytes of the UTF-8 sequence starting at `p` (before `end`), or 0 when it
// is not one: no overlong forms, no surrogates, nothing beyond U+10FFFF.
int sequenceLength(const uchar* p, const uchar* end)
{
    const uchar lead = *p;
    int length;
    unsigned int codePoint;
    unsigned int least;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07u, least = 0x10000;
    } else {
        return 0;
    }
    if (end - p < length)
        return 0;
    for (int i = 1; i < length; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (p[i] & 0x3Fu);
    }
    if (codePoint < least || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

// The offset of the first byte that does not start a UTF-8 sequence, or -1.
// Text is mostly ASCII: eight bytes are looked at at once.
qint64 firstBadByte(const QByteArray& content)
{
    const auto* begin = reinterpret_cast<const uchar*>(content.constData());
    const uchar* end = begin + content.size();
    const uchar* p = begin;
    while (p < end) {
        quint64 word;
        while (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ull) == 0))
            p += 8;
        if (p == end)
            break;
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const int length = sequenceLength(p, end);
        if (length == 0)
            return p - begin;
        p += length;
    }
    return -1;
}
}

ConfigEncodingStop findEncodingStop(const QByteArray& content)
{
    ConfigEncodingStop stop;
    stop.validBytes = content.size();
    if (!readAsUtf8(content))
        return stop;
    const qint64 bad = firstBadByte(content);
    if (bad < 0)
        return stop;
    stop.found = true;
    stop.validBytes = bad;
    stop.byte = static_cast<uchar>(content.at(int(bad)));
    // Counted as the XML reader counts: a byte-order mark is no character,
    // a line ends at LF, at CR LF or at a CR alone, a character beyond
    // U+FFFF is two code units.
    const auto* bytes = reinterpret_cast<const uchar*>(content.constData());
    qint64 i = content.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    qint64 lineStart = 0;
    for (; i < bad; ++i) {
        const uchar byte = bytes[i];
        if ((byte & 0xC0) == 0x80)
            continue;
        stop.offset += byte >= 0xF0 ? 2 : 1;
        if (byte == '\n' || (byte == '\r' && (i + 1 >= bad || bytes[i + 1] != '\n'))) {
            ++stop.line;
            lineStart = stop.offset;
        }
    }
    stop.column = stop.offset - lineStart + 1;
    return stop;
}

void NetSettingConfigRecording::markSpans(QLatin1String element, QLatin1String attribute,
                                          std::initializer_list<QLatin1String> holding)
{
    struct Open
    {
        int token;
        bool span;       // named `element`
        bool structural; // named as one of `holding`
        bool holds;      // holds one of `holding`
    };
    QVector<Open> open;
    for (int i = 0; i < m_tokens.size(); ++i) {
        Token& token = m_tokens[i];
        if (token.type == QXmlStreamReader::StartElement) {
            const QString& name = m_names.at(token.name);
            const bool structural =
                std::any_of(holding.begin(), holding.end(), [&](QLatin1String held) { return name == held; });
            open.append({i, name == element, structural, false});
        } else if (token.type == QXmlStreamReader::EndElement && !open.isEmpty()) {
            const Open closed = open.takeLast();
            if (closed.span && !closed.holds) {
                Token& start = m_tokens[closed.token];
                const QString value =
                    start.attributes < 0 ? QString() : m_attributes.at(start.attributes).value(attribute).toString();
                start.spanEnd = i;
                start.spanKey = m_spanKeys.value(value, m_spanKeys.size());
                m_spanKeys.insert(value, start.spanKey);
            }
            if ((closed.holds || closed.structural) && !open.isEmpty())
                open.last().holds = true;
        }
    }
    markRuns();
}

// Runs of spans: a replay that passes over spans passes over a run at once
// but for the spans it keeps.
void NetSettingConfigRecording::markRuns()
{
    const auto between = [](QXmlStreamReader::TokenType type) {
        return type == QXmlStreamReader::Characters || type == QXmlStreamReader::Comment
               || type == QXmlStreamReader::ProcessingInstruction;
    };
    QVector<int> starts;
    for (int i = 0; i < m_tokens.size();) {
        if (m_tokens.at(i).spanEnd < 0) {
            ++i;
            continue;
        }
        int end = i;
        starts.clear();
        while (end < m_tokens.size() && (m_tokens.at(end).spanEnd >= 0 || between(m_tokens.at(end).type))) {
            if (m_tokens.at(end).spanEnd >= 0) {
                starts << end;
                end = m_tokens.at(end).spanEnd + 1;
            } else {
                ++end;
            }
        }
        for (int start : qAsConst(starts)) {
            m_tokens[start].runEnd = end;
            m_spanStarts[m_tokens.at(start).spanKey] << start;
        }
        i = end;
    }
}

int NetSettingConfigRecording::nameIndex(QStringView name)
{
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names.at(i).size() == name.size() && m_names.at(i) == name)
            return i;
    }
    m_names.append(name.toString());
    return m_names.size() - 1;
}

NetSettingConfigTokens::NetSettingConfigTokens(QXmlStreamReader* reader, const ConfigEncodingStop& stop,
                                               NetSettingConfigRecording* recording)
    : m_reader(reader),
      m_stop(stop),
      m_recording(recording)
{}

NetSettingConfigTokens::NetSettingConfigTokens(const NetSettingConfigRecording* recording,
                                               const QVector<int>* keptSpans)
    : m_replay(recording),
      m_keptSpans(keptSpans)
{
    if (!keptSpans)
        return;
    for (int key : *keptSpans)
        m_keptStarts += recording->m_spanStarts.value(key);
    std::sort(m_keptStarts.begin(), m_keptStarts.end());
}

bool NetSettingConfigTokens::declaresEntities() const
{
    if (m_replay)
        return m_token && m_token->declaresEntities;
    return m_reader->tokenType() == QXmlStreamReader::DTD
           && (!m_reader->entityDeclarations().isEmpty() || m_reader->text().contains(QLatin1String("<!ENTITY")));
}

QString NetSettingConfigTokens::errorString() const
{
    if (m_replay && m_pastEnd)
        return QStringLiteral("The recorded walk ends here.");
    if (m_replay)
        return tokenType() == QXmlStreamReader::Invalid ? m_replay->m_error : QString();
    if (m_atBadByte)
        return QStringLiteral("Encountered incorrectly encoded content: byte 0x%1 is not UTF-8.")
            .arg(QString::number(m_stop.byte, 16).toUpper().rightJustified(2, QLatin1Char('0')));
    return m_reader->errorString();
}

qint64 NetSettingConfigTokens::lineNumber() const
{
    if (m_replay)
        return m_token ? m_token->line : 1;
    return m_atBadByte ? m_stop.line : m_reader->lineNumber();
}

qint64 NetSettingConfigTokens::columnNumber() const
{
    if (m_replay)
        return m_token ? m_token->column : 0;
    return m_atBadByte ? m_stop.column : m_reader->columnNumber();
}

qint64 NetSettingConfigTokens::characterOffset() const
{
    if (m_replay)
        return m_token ? m_token->offset : 0;
    return m_atBadByte ? m_stop.offset : m_reader->characterOffset();
}

NetSettingConfigTokens::TokenType NetSettingConfigTokens::replayNext()
{
    const QVector<Token>& tokens = m_replay->m_tokens;
    while (m_next < tokens.size()) {
        const Token& token = tokens.at(m_next);
        if (m_keptSpans && token.spanEnd >= 0 && !m_keptSpans->contains(token.spanKey)) {
            // On to the next span kept in this run, else past the run.
            while (m_keptStart < m_keptStarts.size() && m_keptStarts.at(m_keptStart) < m_next)
                ++m_keptStart;
            const bool keptInRun = m_keptStart < m_keptStarts.size() && m_keptStarts.at(m_keptStart) < token.runEnd;
            m_next = keptInRun ? m_keptStarts.at(m_keptStart) : token.runEnd;
            continue;
        }
        m_token = &token;
        ++m_next;
        return tokenType();
    }
    // A walk ends at the end of the document or at an error, where nothing
    // reads on; one that ended otherwise ends here with an error.
    if (!atEnd())
        m_pastEnd = true;
    return tokenType();
}

// The XML reader reached the end of the bytes it was given, which stop
// before a byte that is not UTF-8: that byte is the error.
NetSettingConfigTokens::TokenType NetSettingConfigTokens::stopAtBadByte(TokenType type)
{
    if (type == QXmlStreamReader::Invalid && m_reader->error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return type;
    m_atBadByte = true;
    return QXmlStreamReader::Invalid;
}

void NetSettingConfigTokens::record(TokenType type)
{
    Token token{type, -1, -1, 0, false, lineNumber(), columnNumber(), characterOffset()};
    switch (type) {
    case QXmlStreamReader::StartElement: {
        token.name = m_recording->nameIndex(m_reader->name());
        const QXmlStreamAttributes attributes = m_reader->attributes();
        if (!attributes.isEmpty()) {
            token.attributes = m_recording->m_attributes.size();
            m_recording->m_attributes.append(attributes);
        }
        break;
    }
    case QXmlStreamReader::EndElement:
        token.name = m_recording->nameIndex(m_reader->name());
        break;
    case QXmlStreamReader::DTD:
        token.declaresEntities = declaresEntities();
        token.textSize = int(m_reader->text().size());
        break;
    case QXmlStreamReader::Characters:
    case QXmlStreamReader::Comment:
    case QXmlStreamReader::EntityReference:
        token.textSize = int(m_reader->text().size());
        break;
    case QXmlStreamReader::Invalid:
        m_recording->m_error = errorString();
        break;
    default:
        break;
    }
    m_recording->m_tokens.append(token);
}
