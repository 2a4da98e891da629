/*
 * Computes wrapped label text and the positions of dialog parts from it. WrappedLabelSize has
 * WrappedLines split the text into paragraphs and wrap them, then measures the joined result. The
 * two layout functions take such a size and do plain integer arithmetic. Nothing is kept between
 * calls, and the window sizes include frame and caption.
 */
#include "utils/DialogLayout.h"

#include <QFontMetrics>
#include <QRect>

#include <algorithm>

namespace {

// The same flags a plain-text QLabel lays its text out with, so that the
// measured size is the size the label asks for.
constexpr int LabelTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs;
constexpr int Unbounded = 1 << 22;

int LineWidth(const QFontMetrics &fm, const QString &line)
{
    return fm.boundingRect(QRect(0, 0, Unbounded, Unbounded), LabelTextFlags, line).width();
}

void WrapParagraph(const QString &paragraph, const QFontMetrics &fm, int wrapWidth, QStringList &lines)
{
    const qsizetype n = paragraph.size();
    // The first word keeps the paragraph's leading spaces.
    qsizetype i = 0;
    while (i < n && paragraph[i] == u' ')
        ++i;
    while (i < n && paragraph[i] != u' ')
        ++i;
    // An empty paragraph gives an empty line, which is still added at the end, so blank lines keep
    // their height.
    QString line = paragraph.left(i);
    while (i < n) {
        qsizetype wordStart = i;
        while (wordStart < n && paragraph[wordStart] == u' ')
            ++wordStart;
        qsizetype wordEnd = wordStart;
        while (wordEnd < n && paragraph[wordEnd] != u' ')
            ++wordEnd;
        // Starts at i, not wordStart, so the spaces between the words are measured and kept.
        const QString candidate = line + paragraph.mid(i, wordEnd - i);
        if (LineWidth(fm, candidate) <= wrapWidth) {
            line = candidate;
        } else if (wordEnd > wordStart) {
            lines << line;
            line = paragraph.mid(wordStart, wordEnd - wordStart);
        }
        // Trailing spaces that do not fit are simply dropped.
        i = wordEnd;
    }
    lines << line;
}

} // namespace

MessageBoxLayout LayoutMessageBox(QSize label)
{
    MessageBoxLayout l;
    l.windowWidth = std::max(label.width() + 70, 280);
    // 62 is the icon's bottom edge (10 + 32) plus the 20 pixels also left under a taller label.
    l.buttonTop = std::max(62, label.height() + 20);
    // Width 400 puts the buttons at 70, 155 and 240; at the minimum 280 they start at 10.
    l.yesLeft = l.windowWidth > 280 ? l.windowWidth / 2 - 130 : 10;
    l.noLeft = l.yesLeft + 85;
    l.cancelLeft = l.noLeft + 85;
    l.windowHeight = l.buttonTop + 70;
    return l;
}

InputDialogLayout LayoutInputDialog(QSize label, int editWidth)
{
    InputDialogLayout l;
    // The default field needs only 121 + 20 + 6 = 147, so it never widens the window; a field does
    // so from 175 on.
    l.windowWidth = std::max({label.width() + 25, 200, editWidth + 2 * InputLabelLeft + DialogFrameWidth});
    const int half = l.windowWidth / 2;
    l.okLeft = half - 85;
    l.cancelLeft = half + 5;
    l.editLeft = half - editWidth / 2;
    l.editTop = label.height() + 20;
    l.buttonTop = label.height() + 50;
    l.windowHeight = l.buttonTop + 70;
    return l;
}

QStringList WrappedLines(const QString &text, const QFont &font, int wrapWidth)
{
    const QFontMetrics fm(font);
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n'))
        WrapParagraph(paragraph, fm, wrapWidth, lines);
    return lines;
}

QSize WrappedLabelSize(const QString &text, const QFont &font, int wrapWidth)
{
    const QFontMetrics fm(font);
    const QString shown = WrappedLines(text, font, wrapWidth).join(u'\n');
    return fm.boundingRect(QRect(0, 0, Unbounded, Unbounded), LabelTextFlags, shown).size();
}
