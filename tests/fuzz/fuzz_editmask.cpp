// The name prompt's masked edit under any sequence of typed characters and
// editing keys: 18 positions, a Text() of 18 characters that matches what is
// shown, the case rules of the positions, the cursor inside the field, and a
// screen reader's text that is Text() without its padding.
// Other masks, built from the input, must at least keep the same shape.
#include "FuzzSupport.h"

#include "platform/Cp1251.h"
#include "utils/EditMask.h"

namespace {

// Characters a player might type or paste, odd ones included.
// clang-format off
const char16_t kTyped[] = {
    u'a', u'Z', u'0', u'9', u' ', u'_', u'-', u'%', u'\\', u';', u'>', u'<', u'!',
    u'и', u'Г', u'ё', u'Ё', u'ß', u'ǅ', u'ﬀ', u'İ', u'ı', u'Σ', u'ς', u'Ω', u'中',
    u'\t', u'\r', u'\n', u'\0', 0x7F, 0x200B, 0xD83D, 0xDE00, 0xDC00, 0xFFFF, 0x0301,
};
// clang-format on

void CheckNameMask(const uint8_t *data, size_t size)
{
    EditMask mask(QStringLiteral(">c<ccccccccccccccccc"));
    for (size_t i = 0; i + 1 < size; i += 2) {
        const uint8_t op = data[i];
        const uint8_t arg = data[i + 1];
        switch (op % 6) {
        case 0:
        case 1: mask.Type(QChar(kTyped[arg % std::size(kTyped)])); break;
        case 2: mask.Type(QChar(char16_t(arg | (op & 0xF0) << 4))); break;
        case 3: mask.Backspace(); break;
        case 4: mask.Delete(); break;
        case 5:
            if (op & 0x80)
                mask.Clear(int(arg % 40) - 10, int(op % 40) - 10);
            else
                mask.SetCursor(int(arg) - 100);
            break;
        }
        FUZZ_CHECK(mask.Positions() == 18, QString::number(mask.Positions()));
        FUZZ_CHECK(mask.Cursor() >= 0 && mask.Cursor() <= 18, QString::number(mask.Cursor()));
        const QString text = mask.Text();
        const QString shown = mask.DisplayText();
        FUZZ_CHECK(text.size() == 18, text);
        FUZZ_CHECK(shown.size() == 18, shown);
        // A screen reader reads the name up to its last typed character.
        const QString filled = mask.FilledText();
        FUZZ_CHECK(text.startsWith(filled) && text.mid(filled.size()).trimmed().isEmpty(), filled);
        for (int p = 0; p < 18; ++p) {
            const QChar c = text[p];
            FUZZ_CHECK(shown[p] == c || (shown[p] == u'_' && c == u' '), shown);
            FUZZ_CHECK(c.category() != QChar::Other_Control && InCp1251(c), text);
            if (p == 0)
                FUZZ_CHECK(c.toUpper() == c, text);
            else
                FUZZ_CHECK(c.toLower() == c, text);
        }
    }
}

void CheckAnyMask(const uint8_t *data, size_t size)
{
    if (size == 0)
        return;
    const size_t maskLength = std::min<size_t>(data[0] % 32, size - 1);
    QString text;
    for (size_t i = 1; i <= maskLength; ++i)
        text += QChar(char16_t(data[i] & 0x7F));
    EditMask mask(text);
    const int positions = mask.Positions();
    FUZZ_CHECK(positions >= 0 && positions <= text.size(), text);
    for (size_t i = 1 + maskLength; i < size; ++i) {
        const uint8_t b = data[i];
        if (b < 0xC0)
            mask.Type(QChar(kTyped[b % std::size(kTyped)]));
        else if (b < 0xD0)
            mask.Backspace();
        else if (b < 0xE0)
            mask.Delete();
        else
            mask.SetCursor(int(b & 0x1F) - 4);
        FUZZ_CHECK(mask.Positions() == positions, text);
        FUZZ_CHECK(mask.Cursor() >= 0 && mask.Cursor() <= positions, text);
        FUZZ_CHECK(mask.DisplayText().size() == positions, text);
        FUZZ_CHECK(mask.Text().size() <= positions, text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    if (data[0] < 0xC0)
        CheckNameMask(data + 1, size - 1);
    else
        CheckAnyMask(data + 1, size - 1);
    return 0;
}
