#include "windows/Unit2.h"

#include "game/GameVariables.h"
#include "game/OptionsRules.h"
#include "platform/FileSystem.h"
#include "platform/PlatformError.h"
#include "platform/WindowFont.h"
#include "resources/Pictures.h"
#include "utils/DialogLayout.h"
#include "utils/dialogs/SystemMessageBox.h"
#include "windows/ErrorHandler.h"
#include "windows/UpDown.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <algorithm>

namespace {

QLineEdit *NumberEdit(const QString &text, int left, int top, QWidget *parent)
{
    auto *edit = new QLineEdit(text, parent);
    edit->setGeometry(left, top, 33, 21);
    return edit;
}

// The two heading lines over the three edit boxes, as the 160-pixel label
// wraps its caption "Скорость     Размер поля:  кубика:        Ширина:     Высота:".
const QString kLabel3Text = QStringLiteral("Скорость     Размер поля:\nкубика:        Ширина:     Высота:");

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

TForm2::TForm2(QWidget *parent) : CentredDialog(parent, SizeableFrame)
{
    setWindowTitle(QStringLiteral("Параметры"));
    setFont(WindowFont(11));
    resize(ClientSize(201, 267, WindowFrame::Sizeable));

    Label1 = new QLabel(QStringLiteral("Цвет кубиков"), this);
    Label1->setFont(WindowFont(19));
    Label1->setAutoFillBackground(true);
    Label1->setToolTip(QStringLiteral("Измените цвет? Нажмите на меня!"));
    Label1->move(40, 0);
    Label1->adjustSize();
    Label1->installEventFilter(this);
    SetSwatch(core::DefaultCubeColor);
    // The colour chooser opens on the default cube colour the first time.
    lastDialogColor_ = ToQColor(core::DefaultCubeColor);

    // A substitute face may be wider than the one the layout was made for:
    // the headings then grow rather than lose their ends.
    Label3 = new QLabel(kLabel3Text, this);
    Label3->setTextFormat(Qt::PlainText);
    Label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label3->setGeometry(8, 40, std::max(160, Label3->sizeHint().width()), std::max(26, Label3->sizeHint().height()));

    Label2 = new QLabel(QStringLiteral("Длина нижнего ползунка:"), this);
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setGeometry(24, 112, 82, std::max(26, Label2->heightForWidth(82)));

    // The run's defaults until the first Fill.
    constexpr int speed = core::SpeedOfPeriod(core::DefaultTimer1Interval);
    Edit1 = NumberEdit(QString::number(speed), 8, 72, this);
    Edit2 = NumberEdit(QString::number(core::DefaultFieldSize), 72, 72, this);
    Edit3 = NumberEdit(QString::number(core::DefaultFieldSize), 128, 72, this);
    Edit4 = NumberEdit(QString::number(core::DefaultPaddleLength), 112, 115, this);

    BitBtn1 = new QPushButton(QStringLiteral("Выбрать фигуру"), this);
    BitBtn1->setGeometry(32, 160, 129, 25);
    BitBtn1->setIcon(QPixmap::fromImage(WithTransparentWhite(ChooseFigureGlyph())));
    BitBtn1->setIconSize(QSize(21, 21));

    Button1 = new QPushButton(QStringLiteral("Закрыть окно"), this);
    Button1->setGeometry(16, 200, 161, 25);
    Button1->setDefault(true);

    UpDown1 = new UpDown(Edit1, core::MinSpeed, core::MaxSpeed, speed, this);
    UpDown1->move(41, 72);
    UpDown2 = new UpDown(Edit2, core::MinFieldSize, core::MaxFieldSize, core::DefaultFieldSize, this);
    UpDown2->move(105, 72);
    UpDown3 = new UpDown(Edit3, core::MinFieldSize, core::MaxFieldSize, core::DefaultFieldSize, this);
    UpDown3->move(161, 72);
    UpDown4 = new UpDown(Edit4, core::MinPaddleLength, core::MaxPaddleLength, core::DefaultPaddleLength, this);
    UpDown4->move(145, 115);

    // Every control stays inside the window, with the margin the layout keeps
    // left of the boxes and below the last button.
    constexpr int margin = 8;
    QRect used;
    for (const QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        used |= child->geometry();
    resize(std::max(width(), used.right() + 1 + margin), std::max(height(), used.bottom() + 1 + margin));

    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, Edit4);
    setTabOrder(Edit4, BitBtn1);
    setTabOrder(BitBtn1, Button1);
    // Every opening enters the control that last had the focus as Tab would,
    // which selects a box's whole text; the first opening enters the first box.
    // Without a control to start in, the focus would arrive later from the
    // window system, and the text would stay unselected.
    Edit1->setFocus();

    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm2::BitBtn1Click);

    AskColor = [this](const QColor &start) { return RunColorDialog(start); };
    AskFile = [this] { return RunFileDialog(); };
    ShowRefusal = SystemMessageBox;
    ShowError = ShowErrorText;

    FormCreate();
}

void TForm2::FormCreate()
{
    // The chooser's sixteen custom colours all start white.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(255, 255, 255));
}

void TForm2::Fill(BgrColor cubeColor, int speed, int width, int height)
{
    SetSwatch(cubeColor);
    Edit1->setText(QString::number(speed));
    Edit2->setText(QString::number(width));
    Edit3->setText(QString::number(height));
}

void TForm2::SetSwatch(BgrColor color)
{
    swatch_ = color;
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::Window, ToQColor(color));
    Label1->setPalette(palette);
}

void TForm2::Label1Click()
{
    // The chooser opens on its own last confirmed colour, whatever the swatch shows.
    const std::optional<QColor> chosen = AskColor(lastDialogColor_);
    if (!chosen || !chosen->isValid())
        return;
    lastDialogColor_ = *chosen;
    SetSwatch(FromQColor(*chosen));
}

template <typename Step>
bool TForm2::Reporting(Step &&step)
{
    try {
        step();
        return true;
    } catch (const PlatformError &error) {
        ShowError(error.text());
    } catch (...) {
        ShowCurrentException();
    }
    return false;
}

void TForm2::Button1Click()
{
    const core::OptionsInput input{Edit1->text(), Edit2->text(), Edit3->text(), Edit4->text(), swatch_};
    std::optional<core::OptionsRefusal> refusal;
    if (!Reporting([&] { refusal = core::CheckOptions(input, core::Label1Color); }))
        return;
    if (refusal) {
        ShowRefusal(refusal->caption, refusal->text);
        return;
    }
    // A log that cannot be written leaves the values applied and the dialog open.
    if (Reporting([&] { core::ApplyOptions(input); }))
        accept();
}

void TForm2::BitBtn1Click()
{
    const QString path = AskFile();
    if (path.isEmpty())
        return;
    // The chosen file's folder stays current, as the system's file dialog leaves it.
    SetCurrentDirectory(QFileInfo(path).absolutePath());
    Reporting([&] { core::ChooseFigure(path); });
}

std::optional<QColor> TForm2::RunColorDialog(const QColor &start)
{
    // Qt's own chooser, as the file dialog: a desktop's would speak the
    // desktop's language.
    const QColor chosen = QColorDialog::getColor(start, this, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

QString TForm2::RunFileDialog()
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
    dialog.setDirectory(CurrentDirectory());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool TForm2::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Label1 && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && Label1->rect().contains(mouse->position().toPoint())) {
            Label1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
