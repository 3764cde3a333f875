#include "dialogs.h"

#include "text_field_accessible.h"
#include "wayland_attention.h"

#include "ui/fit/screen_fit.h"
#include "ui/fit/title_buttons.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

namespace valdorin::ui {

namespace {

// A message box in which Escape and the close box count as no answer, not as the escape button
// that QMessageBox would otherwise pick for itself.
class MessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    // The close box closes the box without choosing a button.
    void closeEvent(QCloseEvent* event) override { QDialog::closeEvent(event); }
};

// The game's first window, which the desktop's task bar shows for the game.
QWidget* gameWindow(QWidget* widget) {
    QWidget* top = widget ? widget->window() : nullptr;
    while (top && top->parentWidget())
        top = top->parentWidget()->window();
    return top;
}

bool outOfSight(const QWidget* window) {
    return window->isMinimized() || !window->isVisible() ||
           QGuiApplication::applicationState() != Qt::ApplicationActive;
}

// A dialog that opens while the game is out of sight (minimised, hidden, behind another
// program) would wait where nobody sees it: the desktop is asked to draw the player's eye to
// the game (a task bar entry that flashes or is marked urgent), and once the game's window is
// back the dialog stands in front of it with the keyboard.
class Attention : public QObject {
public:
    Attention(QWidget* parent, QWidget* dialog) : dialog_(dialog) {
        game_ = gameWindow(parent);
        if (!game_)
            return;
        // Asked before the dialog shows: once the dialog has the keyboard, the game counts as
        // active and there is nothing to ask for.
        if (outOfSight(game_)) {
            QApplication::alert(game_);
            askWaylandForAttention(game_->windowHandle());
        }
        game_->installEventFilter(this);
        dialog_->installEventFilter(this);
    }
    ~Attention() override {
        if (game_)
            game_->removeEventFilter(this);
        dialog_->removeEventFilter(this);
    }
    // Over a minimised game the dialog waits, not yet shown, until the player restores the
    // game: shown now, it would take the keyboard from whatever the player is doing, and
    // window managers differ in what they do with a dialog of a minimised window (one shows
    // it alone, another brings the window back with it). False when the program ends
    // meanwhile: the dialog is then not to be shown at all.
    bool waitForTheGame() {
        if (!game_ || !game_->isMinimized())
            return true;
        QEventLoop wait;
        waiting_ = &wait;
        const int how = wait.exec();
        waiting_ = nullptr;
        return how == kBack;
    }
    // Whether the dialog was closed only to open again where the player now is.
    bool reopen() { return std::exchange(reopen_, false); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_) {
            if (event->type() == QEvent::Show && !event->spontaneous())
                shown_.start();
            return false;
        }
        // A Wayland compositor opens a window where the player is, and moves none of a
        // program's windows on its asking: when the player goes to the game while its dialog
        // waits elsewhere (on another workspace), the dialog opens again, in front of the game.
        // Not in the moment after it opened, while the keyboard may still be on its way to it
        // from the game: it would open again at once.
        if (event->type() == QEvent::WindowActivate && !waiting_ && !windowSystemPlacesWindows() &&
            dialog_->isVisible() && !dialog_->isActiveWindow() && shown_.isValid() &&
            shown_.elapsed() >= kSettleMs) {
            reopen_ = true;
            dialog_->hide();
            return false;
        }
        const bool back = (event->type() == QEvent::WindowStateChange && !game_->isMinimized()) ||
                          event->type() == QEvent::Show;
        // (A minimised window's own hide comes from the window system, spontaneous.)
        if (waiting_ && event->type() == QEvent::Hide && !event->spontaneous())
            waiting_->exit(kGone); // closed, as when the program ends
        else if (waiting_ && back)
            waiting_->exit(kBack);
        else if (back && dialog_->isVisible()) {
            dialog_->raise();
            dialog_->activateWindow();
        }
        return false;
    }

private:
    // How the wait ends: the game restored, or closed; an ending program ends every event
    // loop with 0.
    static constexpr int kBack = 1;
    static constexpr int kGone = 2;
    QWidget* dialog_;
    QPointer<QWidget> game_;
    QEventLoop* waiting_ = nullptr;
    bool reopen_ = false;
    static constexpr qint64 kSettleMs = 300; // well below a player's going to the game
    QElapsedTimer shown_;
};

} // namespace

QString dialogCaption(DialogType type) {
    switch (type) {
    case DialogType::Warning:
        return QString::fromUtf8("Varování");
    case DialogType::Error:
        return QStringLiteral("Chyba");
    case DialogType::Information:
        break;
    }
    return QStringLiteral("Informace");
}

Answer QtDialogProvider::message(QWidget* parent, DialogType type, const QString& text,
                                 Buttons buttons) {
    MessageBox box(parent);
    box.setWindowTitle(dialogCaption(type));
    box.setText(text);
    box.setIcon(type == DialogType::Warning ? QMessageBox::Warning
                : type == DialogType::Error ? QMessageBox::Critical
                                            : QMessageBox::Information);
    struct Choice {
        const char* text;
        QMessageBox::ButtonRole role;
        Answer answer;
    };
    std::vector<Choice> choices;
    switch (buttons) {
    case Buttons::Ok:
        choices = {{"OK", QMessageBox::AcceptRole, Answer::Ok}};
        break;
    case Buttons::OkCancel:
        choices = {{"OK", QMessageBox::AcceptRole, Answer::Ok},
                   {"Zrušit", QMessageBox::RejectRole, Answer::Cancel}};
        break;
    case Buttons::YesNo:
        choices = {{"Ano", QMessageBox::YesRole, Answer::Yes},
                   {"Ne", QMessageBox::NoRole, Answer::No}};
        break;
    }
    std::vector<std::pair<QAbstractButton*, Answer>> made;
    for (const Choice& c : choices)
        made.emplace_back(box.addButton(QString::fromUtf8(c.text), c.role), c.answer);
    box.setDefaultButton(static_cast<QPushButton*>(made.front().first));
    // A box of a fixed size, whatever its text: the window manager offers no maximise button on
    // a window that cannot be resized.
    box.layout()->setSizeConstraint(QLayout::SetFixedSize);
    Attention attention(parent, &box);
    if (!attention.waitForTheGame())
        return Answer::Closed;
    if (windowSystemPlacesWindows()) {
        box.winId(); // made now, so that its type is set before it is mapped
        closeButtonOnlyUnderOpenbox(&box);
    }
    QAbstractButton* chosen = nullptr;
    QObject::connect(&box, &QMessageBox::buttonClicked, &box,
                     [&chosen](QAbstractButton* b) { chosen = b; });
    do
        box.exec();
    while (!chosen && attention.reopen());
    for (const auto& [button, answer] : made)
        if (button == chosen)
            return answer;
    return Answer::Closed;
}

std::optional<QString> QtDialogProvider::file(QWidget* parent, const FileDialogRequest& request) {
    installTextFieldAccessible(); // its name field, as a screen reader reads it
    QFileDialog dialog(parent, request.title, request.start, request.filter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setSizeGripEnabled(true);
    // Qt's own dialog speaks Czech with Qt's translation; a desktop's native one would follow
    // the desktop's language instead.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    fitFileDialog(dialog);
    Attention attention(parent, &dialog);
    if (!attention.waitForTheGame())
        return std::nullopt;
    int result = QDialog::Rejected;
    do
        result = dialog.exec();
    while (result != QDialog::Accepted && attention.reopen());
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

void fitFileDialog(QFileDialog& dialog) {
    // The dialog sizes its columns for short texts ("128.88 GB") and its side bar for its first
    // entry, and keeps them at any size of its own: in a wider font or in Czech ("26,9 KiB",
    // "Počítač") they are cut. Its views are reached by their public classes; a dialog made
    // without them keeps its own sizes.
    for (QTreeView* view : dialog.findChildren<QTreeView*>()) {
        // Fitted whenever a folder's files come in; the player may still drag them wider.
        QHeaderView* header = view->header();
        header->setStretchLastSection(true);
        if (const QAbstractItemModel* model = view->model())
            QObject::connect(
                model, &QAbstractItemModel::rowsInserted, header,
                [header] { header->resizeSections(QHeaderView::ResizeToContents); },
                Qt::QueuedConnection);
    }
    int sideBar = 0;
    for (QSplitter* splitter : dialog.findChildren<QSplitter*>()) {
        auto* side =
            splitter->count() > 1 ? qobject_cast<QAbstractItemView*>(splitter->widget(0)) : nullptr;
        if (!side)
            continue;
        // Room for a scroll bar too, which a long list of places shows.
        sideBar = side->sizeHintForColumn(0) + 2 * side->frameWidth() +
                  side->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, side);
        const QList<int> sizes = splitter->sizes();
        QList<int> fitted = sizes;
        fitted[0] = std::max(sizes[0], sideBar);
        fitted[1] = std::max(1, sizes[1] - (fitted[0] - sizes[0]));
        splitter->setSizes(fitted);
    }
    // A long name, its size, its type and its date beside the side bar, and a good many files
    // under each other; never more than most of the screen.
    const QFontMetrics fm(dialog.font());
    QSize size(sideBar + 110 * fm.horizontalAdvance(QLatin1Char('x')), 36 * fm.height());
    const QWidget* parent = dialog.parentWidget();
    const QRect area = availableArea(parent ? parent->window() : &dialog);
    if (!area.isEmpty())
        size = size.boundedTo(area.size() * 9 / 10);
    dialog.resize(size.expandedTo(dialog.minimumSizeHint()));
}

} // namespace valdorin::ui
