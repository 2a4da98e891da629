#pragma once
// What the widget tests look up in windows and read off them.
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTextDocument>
#include <QWidget>
#include <QtTest>

#include <utility>

// The window's button with this caption, a shown one before a hidden one;
// nullptr when there is none.
inline QPushButton *FindButton(QWidget *window, const QString &caption)
{
    QPushButton *hidden = nullptr;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->text() != caption)
            continue;
        if (button->isVisible())
            return button;
        if (!hidden)
            hidden = button;
    }
    return hidden;
}

// A real mouse click on the window's button with this caption.
inline void ClickButton(QWidget *window, const QString &caption)
{
    QPushButton *button = FindButton(window, caption);
    QVERIFY2(button, qPrintable(QStringLiteral("no button ") + caption));
    QTest::mouseClick(button, Qt::LeftButton);
}

// The texts of a window's shown buttons and labels.
inline QStringList ShownTexts(QWidget *window)
{
    QStringList texts;
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
        if (button->isVisible())
            texts << button->text();
    for (const QLabel *label : window->findChildren<QLabel *>())
        if (label->isVisible())
            texts << label->text();
    return texts;
}

// A label's text as the player reads it, whether plain or rich.
inline QString ShownText(const QLabel *label)
{
    if (label->textFormat() == Qt::PlainText)
        return label->text();
    QTextDocument document;
    document.setHtml(label->text());
    return document.toPlainText().replace(QChar::LineSeparator, u'\n').replace(QChar::Nbsp, u' ');
}

// The widgets on `parent` that reach past its edges, by class and place;
// empty when all fit.
inline QStringList ChildrenOutside(const QWidget *parent)
{
    QStringList outside;
    for (const QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || parent->rect().contains(child->geometry()))
            continue;
        QString text;
        QDebug(&text) << child << child->geometry() << "in" << parent->rect();
        outside << text;
    }
    return outside;
}

// Whether the window, frame and all, stands in the centre of its screen's
// free area (to a pixel).
inline bool CentredOnScreen(const QWidget *window)
{
    const QPoint screen = window->screen()->availableGeometry().center();
    const QPoint centre = window->frameGeometry().center();
    return qAbs(centre.x() - screen.x()) <= 1 && qAbs(centre.y() - screen.y()) <= 1;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessible>

// What a widget announces to assistive technology, as Qt hands it on, while
// the listener lives. Qt's offscreen platform has no active accessibility;
// the listener takes Qt's events in its place.
class AnnouncementListener {
public:
    struct Heard {
        QString message;
        QAccessible::AnnouncementPoliteness politeness;
    };

    AnnouncementListener() : previous_(QAccessible::installUpdateHandler(&AnnouncementListener::hear))
    {
        heard().clear();
    }
    ~AnnouncementListener() { QAccessible::installUpdateHandler(previous_); }
    AnnouncementListener(const AnnouncementListener &) = delete;
    AnnouncementListener &operator=(const AnnouncementListener &) = delete;

    // The announcements so far, the oldest first; taking them empties the list.
    QList<Heard> take() { return std::exchange(heard(), {}); }

private:
    static QList<Heard> &heard()
    {
        static QList<Heard> list;
        return list;
    }
    static void hear(QAccessibleEvent *event)
    {
        if (event->type() == QAccessible::Announcement) {
            const auto *announcement = static_cast<QAccessibleAnnouncementEvent *>(event);
            heard().append({announcement->message(), announcement->politeness()});
        }
    }

    QAccessible::UpdateHandler previous_;
};
#endif
