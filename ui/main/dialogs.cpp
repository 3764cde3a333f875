#include "dialogs.h"

#include "text_field_accessible.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}

} // namespace valdorin::ui
