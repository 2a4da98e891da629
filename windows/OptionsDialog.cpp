#include "windows/OptionsDialog.h"

#include "dialogs/SystemMessageBox.h"
#include "game/Game.h"
#include "game/OptionsRules.h"
#include "platform/WindowFont.h"
#include "resources/Pictures.h"
#include "utils/DialogLayout.h"
#include "windows/ColorSwatch.h"
#include "windows/ErrorHandler.h"
#include "windows/SpinArrows.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

namespace {

// A box named for a screen reader by its caption, which the dialog shows in
// its headings.
NumberBox *NumberEdit(const QString &text, const QString &caption, int left, int top, QWidget *parent)
{
    auto *edit = new NumberBox(text, parent);
    edit->setAccessibleName(caption);
    edit->setGeometry(left, top, 33, 21);
    return edit;
}

// The two heading lines over the three edit boxes, as the 160-pixel label
// wraps its caption "Скорость     Размер поля:  кубика:        Ширина:     Высота:".
const QString kHeadingsText = QStringLiteral("Скорость     Размер поля:\nкубика:        Ширина:     Высота:");

// The names of figure files the chooser lists.
const QString kFigureMask = QStringLiteral("*Кубик*.игра");

// Qt takes the patterns out of a filter's parentheses only when they are
// ASCII; with this mask it would list no file at all. The dialog's file
// model is given the mask itself, letters compared without regard to case,
// and given it again whenever the player picks the file type.
void ListByMask(QFileDialog &dialog, const QString &mask)
{
    auto *files = dialog.findChild<QFileSystemModel *>();
    if (!files)
        return;
    files->setFilter(files->filter() & ~QDir::CaseSensitive);
    const auto apply = [files, mask] { files->setNameFilters({mask}); };
    apply();
    QObject::connect(&dialog, &QFileDialog::filterSelected, files, apply);
}

} // namespace

OptionsDialog::OptionsDialog(core::Game &game, QString &chooserFolder, QWidget *parent)
    : CentredDialog(parent, FixedDialogFrame), game_(game), chooserFolder_(chooserFolder)
{
    setWindowTitle(QStringLiteral("Параметры"));
    setFont(WindowFont(11));
    // The client area of a layout made in a sizeable frame, kept in the
    // dialog's fixed one.
    resize(ClientSize(201, 267, WindowFrame::Sizeable));

    colorSwatch_ = new ColorSwatch(QStringLiteral("Цвет кубиков"), this);
    colorSwatch_->setFont(WindowFont(19));
    colorSwatch_->setToolTip(QStringLiteral("Измените цвет? Нажмите на меня!"));
    colorSwatch_->move(40, 0);
    colorSwatch_->adjustSize();
    colorSwatch_->setColor(core::DefaultCubeColor);
    // The colour chooser opens on the default cube colour the first time.
    lastDialogColor_ = core::DefaultCubeColor;

    // A substitute face may be wider than the one the layout was made for:
    // the headings then grow rather than lose their ends.
    headings_ = new QLabel(kHeadingsText, this);
    headings_->setTextFormat(Qt::PlainText);
    headings_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    headings_->setGeometry(8, 40, std::max(160, headings_->sizeHint().width()),
                           std::max(26, headings_->sizeHint().height()));

    paddleHeading_ = new QLabel(QStringLiteral("Длина нижнего ползунка:"), this);
    paddleHeading_->setWordWrap(true);
    paddleHeading_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    paddleHeading_->setGeometry(24, 112, 82, std::max(26, paddleHeading_->heightForWidth(82)));

    // The run's defaults until the first showValues().
    constexpr int speed = core::SpeedOfPeriod(core::DefaultTickPeriod);
    speedBox_ = NumberEdit(QString::number(speed), QStringLiteral("Скорость кубика"), 8, 72, this);
    widthBox_ = NumberEdit(QString::number(core::DefaultFieldSize), QStringLiteral("Ширина поля"), 72, 72, this);
    heightBox_ = NumberEdit(QString::number(core::DefaultFieldSize), QStringLiteral("Высота поля"), 128, 72, this);
    paddleBox_ = NumberEdit(QString::number(core::DefaultPaddleLength), QStringLiteral("Длина нижнего ползунка"), 112,
                            115, this);

    chooseFigureButton_ = new QPushButton(QStringLiteral("Выбрать фигуру"), this);
    chooseFigureButton_->setGeometry(32, 160, 129, 25);
    chooseFigureButton_->setIcon(QPixmap::fromImage(WithTransparentWhite(ChooseFigureGlyph())));
    chooseFigureButton_->setIconSize(QSize(21, 21));

    closeButton_ = new QPushButton(QStringLiteral("Закрыть окно"), this);
    closeButton_->setGeometry(16, 200, 161, 25);
    closeButton_->setDefault(true);

    speedArrows_ = new SpinArrows(speedBox_, core::MinSpeed, core::MaxSpeed, speed, this);
    speedArrows_->move(41, 72);
    widthArrows_ = new SpinArrows(widthBox_, core::MinFieldSize, core::MaxFieldSize, core::DefaultFieldSize, this);
    widthArrows_->move(105, 72);
    heightArrows_ = new SpinArrows(heightBox_, core::MinFieldSize, core::MaxFieldSize, core::DefaultFieldSize, this);
    heightArrows_->move(161, 72);
    paddleArrows_ = new SpinArrows(paddleBox_, core::MinPaddleLength, core::MaxPaddleLength, core::DefaultPaddleLength,
                                   this);
    paddleArrows_->move(145, 115);

    // Every control stays inside the window, with the margin the layout keeps
    // left of the boxes and below the last button.
    constexpr int margin = 8;
    QRect used;
    const QList<QWidget *> controls = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (const QWidget *child : controls)
        used |= child->geometry();
    const QSize laidOut(std::max(width(), used.right() + 1 + margin), std::max(height(), used.bottom() + 1 + margin));
    // A desktop's frame keeps some 121 pixels of the title bar for the
    // window's icon and buttons (KWin's): the window is wide enough for
    // "Параметры" beside them in the desktops' title faces, its controls
    // centred in it.
    constexpr int TitleFitWidth = 209;
    const int widened = std::max(laidOut.width(), TitleFitWidth);
    for (QWidget *child : controls)
        child->move(child->pos() + QPoint((widened - laidOut.width()) / 2, 0));
    setFixedSize(widened, laidOut.height());

    // The swatch comes round before the speed box, after "Закрыть окно".
    setTabOrder(colorSwatch_, speedBox_);
    setTabOrder(speedBox_, widthBox_);
    setTabOrder(widthBox_, heightBox_);
    setTabOrder(heightBox_, paddleBox_);
    setTabOrder(paddleBox_, chooseFigureButton_);
    setTabOrder(chooseFigureButton_, closeButton_);
    // Every opening enters the control that last had the focus as Tab would,
    // which selects a box's whole text; the first opening enters the first box.
    // Without a control to start in, the focus would arrive later from the
    // window system, and the text would stay unselected.
    speedBox_->setFocus();

    connect(colorSwatch_, &ColorSwatch::activated, this, &OptionsDialog::chooseColor);
    connect(closeButton_, &QPushButton::clicked, this, &OptionsDialog::applyOptions);
    connect(chooseFigureButton_, &QPushButton::clicked, this, &OptionsDialog::chooseFigure);

    AskColor = [this](const QColor &start) { return runColorDialog(start); };
    AskFile = [this](const QString &folder) { return runFileDialog(folder); };
    ShowRefusal = SystemMessageBox;

    // The chooser's sixteen custom colours all start white.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(255, 255, 255));
}

void OptionsDialog::showValues(const QColor &cubeColor, int speed, int width, int height)
{
    colorSwatch_->setColor(cubeColor);
    speedBox_->setText(QString::number(speed));
    widthBox_->setText(QString::number(width));
    heightBox_->setText(QString::number(height));
}

void OptionsDialog::chooseColor()
{
    // The chooser opens on its own last confirmed colour, whatever the swatch shows.
    const std::optional<QColor> chosen = AskColor(lastDialogColor_);
    if (!chosen || !chosen->isValid())
        return;
    lastDialogColor_ = *chosen;
    colorSwatch_->setColor(*chosen);
}

void OptionsDialog::applyOptions()
{
    const core::OptionsInput input{speedBox_->text(), widthBox_->text(), heightBox_->text(), paddleBox_->text(),
                                   colorSwatch_->color()};
    std::optional<core::OptionsRefusal> refusal;
    if (!Guarded([&] { refusal = core::CheckOptions(input, core::FieldColor); }))
        return;
    if (refusal) {
        ShowRefusal(refusal->caption, refusal->text);
        return;
    }
    // A log that cannot be written leaves the values applied and the dialog open.
    if (Guarded([&] { game_.ApplyOptions(input); }))
        accept();
}

void OptionsDialog::chooseFigure()
{
    const QString path = AskFile(chooserFolder_);
    if (path.isEmpty())
        return;
    // The next choice starts where this one ended, as the system's file
    // dialog would.
    chooserFolder_ = QFileInfo(path).path();
    Guarded([&] { game_.ChooseFigure(path); });
}

std::optional<QColor> OptionsDialog::runColorDialog(const QColor &start)
{
    // Qt's own chooser, as the file dialog: a desktop's would speak the
    // desktop's language.
    const QColor chosen = QColorDialog::getColor(start, this, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QString OptionsDialog::runFileDialog(const QString &folder)
{
    // No title of its own: it shows the platform's caption for opening a file.
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // A typed name is taken whether or not such a file exists.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Names only: the detail columns (sizes, dates) would follow the
    // system's locale, not the interface's.
    dialog.setViewMode(QFileDialog::List);
    dialog.setNameFilter(QStringLiteral("Игровые файлы (") + kFigureMask + u')');
    ListByMask(dialog, kFigureMask);
    dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
