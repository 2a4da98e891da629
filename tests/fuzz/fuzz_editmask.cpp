// The name field's mask under any sequence of typed characters and editing
// keys: a Text() of 18 characters that matches what is shown, the case rules
// of the positions, the cursor inside the field, and a screen reader's text
// that is Text() without its padding.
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    EditMask mask;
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
    return 0;
}
