#include "dialogs.h"

#include "ui/fit/screen_fit.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <algorithm>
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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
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
