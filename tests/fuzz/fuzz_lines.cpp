// The text-file layer's line splitting and joining: the split follows the
// plain line rules, bytes survive a load and a save unchanged, and a save
// followed by a load gives the same lines back.
#include "FuzzSupport.h"

#include "platform/Cp1251.h"
#include "platform/TextFile.h"

namespace {

bool IsCanonical(const QByteArray &bytes)
{
    // Only CR LF breaks, the last line ended, no NUL: what a save writes.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\0')
            return false;
        if (c == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))
            return false;
        if (c == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            return false;
    }
    return bytes.isEmpty() || bytes.endsWith("\r\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));

    // Loading bytes.
    const QStringList lines = SplitLines(bytes);
    const QList<QByteArray> reference = ReferenceLines(bytes);
    FUZZ_CHECK(lines.size() == reference.size(),
               QStringLiteral("%1 lines, expected %2").arg(lines.size()).arg(reference.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        FUZZ_CHECK(lines[i] == FromCp1251(reference[i]), QStringLiteral("line %1").arg(i));
        FUZZ_CHECK(ToCp1251(lines[i]) == reference[i], QStringLiteral("line %1 lost bytes").arg(i));
    }
    const QByteArray saved = JoinLines(lines);
    FUZZ_CHECK(SplitLines(saved) == lines, QStringLiteral("save then load"));
    if (IsCanonical(bytes))
        FUZZ_CHECK(saved == bytes, QStringLiteral("a file in order comes back byte for byte"));

    // Saving texts: the input read as UTF-16, cut into lines at U+2028, with
    // the characters that would break a line taken out.
    QString text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += QChar(char16_t(data[i] | data[i + 1] << 8));
    text.remove(u'\r').remove(u'\n').remove(QChar(0));
    const QStringList texts = text.split(QChar(0x2028));
    const QStringList back = SplitLines(JoinLines(texts));
    FUZZ_CHECK(back.size() == texts.size(),
               QStringLiteral("%1 texts came back as %2 lines").arg(texts.size()).arg(back.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QByteArray encoded = ToCp1251(texts[i]);
        FUZZ_CHECK(back[i] == FromCp1251(encoded), QStringLiteral("text %1").arg(i));
        FUZZ_CHECK(ToCp1251(back[i]) == encoded, QStringLiteral("text %1 encodes again the same").arg(i));
    }
    return 0;
}
