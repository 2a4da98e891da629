// Appending a line to the log, whatever the file held: the result is the
// whole-file rewrite (load the lines, add one, save them all), except that a
// file already ending with CR LF is appended to in place and keeps its own
// bytes, which differs from the rewrite only where those bytes hold a lone
// CR, a lone LF or a NUL. A line break or NUL inside the new line is written
// as "?", so one call always adds exactly one line.
#include "FuzzSupport.h"

#include "platform/Cp1251.h"
#include "platform/TextFile.h"
#include "utils/FileHelpers.h"

namespace {

bool HoldsLoneBreakOrNul(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\0' || (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))
            || (c == '\n' && (i == 0 || bytes[i - 1] != '\r')))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const bool codePageLine = data[0] & 1;
    const size_t lineBytes = std::min<size_t>(data[1], size - 2);
    const uint8_t *linePart = data + 2;
    QString line;
    if (codePageLine) {
        line = FromCp1251(reinterpret_cast<const char *>(linePart), qsizetype(lineBytes));
    } else {
        for (size_t i = 0; i + 1 < lineBytes; i += 2)
            line += QChar(char16_t(linePart[i] | linePart[i + 1] << 8));
    }
    const QByteArray old(reinterpret_cast<const char *>(linePart + lineBytes), qsizetype(size - 2 - lineBytes));

    const QString name = QStringLiteral("Брамвель-1.txt");
    const QString path = ScratchPath(name);
    RemoveStrayEntries({});
    WriteFileBytes(path, old);
    AppendLine(line, path);
    const QByteArray result = ReadFileBytes(path);

    QString written = line;
    written.replace(u'\r', u'?').replace(u'\n', u'?').replace(QChar(0), u'?');
    QStringList model = SplitLines(old);
    model << written;
    const QByteArray rewritten = JoinLines(model);
    const bool inPlace = old.isEmpty() || old.endsWith("\r\n");
    if (inPlace && HoldsLoneBreakOrNul(old))
        FUZZ_CHECK(result == old + ToCp1251(written) + "\r\n", QStringLiteral("in place: the old bytes stay"));
    else
        FUZZ_CHECK(result == rewritten, QStringLiteral("differs from the whole-file rewrite"));
    FUZZ_CHECK(StrayEntries({name}).isEmpty(), StrayEntries({name}).join(u','));
    return 0;
}
