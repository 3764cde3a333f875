#include "dialogs.h"

#include "ui/fit/screen_fit.h"
#include "ui/fit/title_buttons.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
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
        if (outOfSight(game_))
            QApplication::alert(game_);
        // It opens minimised with the window, as a window manager minimises a window's
        // dialogs with it: restoring the window (its task bar entry) brings both back together.
        // Shown on its own, it would take the keyboard from whatever the player is doing.
        if (game_->isMinimized()) {
            minimised_ = true;
            dialog->installEventFilter(this);
        }
        game_->installEventFilter(this);
    }
    bool minimised() const { return minimised_; }
    ~Attention() override {
        if (game_)
            game_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_) {
            // A dialog's showing makes it a normal window again, whatever it was told before:
            // it is minimised once it is mapped.
            if (event->type() == QEvent::Show && !event->spontaneous())
                QTimer::singleShot(
                    0, dialog_, [window = QPointer<QWindow>(dialog_->windowHandle())] {
                        if (window && window->isVisible())
                            window->setWindowStates(window->windowStates() | Qt::WindowMinimized);
                    });
            return false;
        }
        const bool back = (event->type() == QEvent::WindowStateChange && !game_->isMinimized()) ||
                          event->type() == QEvent::Show;
        if (back && dialog_->isVisible()) {
            dialog_->raise();
            dialog_->activateWindow();
        }
        return false;
    }

private:
    QWidget* dialog_;
    QPointer<QWidget> game_;
    bool minimised_ = false;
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
    const Attention attention(parent, &box);
    // A box that waits minimised with the game is a dialog of it to the window manager, which
    // restores the two together.
    if (!attention.minimised() && windowSystemPlacesWindows()) {
        box.winId(); // made now, so that its type is set before it is mapped
        closeButtonOnlyUnderOpenbox(&box);
    }
    QAbstractButton* chosen = nullptr;
    QObject::connect(&box, &QMessageBox::buttonClicked, &box,
                     [&chosen](QAbstractButton* b) { chosen = b; });
    box.exec();
    for (const auto& [button, answer] : made)
        if (button == chosen)
            return answer;
    return Answer::Closed;
}

std::optional<QString> QtDialogProvider::file(QWidget* parent, const FileDialogRequest& request) {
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
    const Attention attention(parent, &dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace valdorin::ui
