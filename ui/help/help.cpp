#include "help.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Resources of a static library must be registered by name, outside any namespace.
static void registerHelpResources() {
    Q_INIT_RESOURCE(help);
}

namespace valdorin::ui {

const char* const kHelpMain = "seznam temat";
const char* const kHelpNews = "posta";
const char* const kHelpStatistics = "statistiky";

namespace {

QUrl pageOf(const QString& keyword) {
    if (keyword == QLatin1String(kHelpNews))
        return QUrl(QStringLiteral("qrc:/help/posta.html"));
    if (keyword == QLatin1String(kHelpStatistics))
        return QUrl(QStringLiteral("qrc:/help/statistiky.html"));
    return QUrl(QStringLiteral("qrc:/help/seznam_temat.html"));
}

} // namespace

QString helpKeywordFor(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant keyword = w->property("helpKeyword");
        if (keyword.isValid() && !keyword.toString().isEmpty())
            return keyword.toString();
    }
    return QLatin1String(kHelpMain);
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    registerHelpResources();
    setObjectName(QStringLiteral("napoveda"));
    setWindowTitle(QStringLiteral("Valdorin - Nápověda"));
    resize(620, 560);
    // An open help window must not keep the program running after the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("stranka"));
    browser_->setOpenLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
}

void HelpWindow::showTopic(const QString& keyword) {
    topic_ = keyword;
    browser_->setSource(pageOf(keyword));
    show();
    raise();
    activateWindow();
}

HelpKey::HelpKey() {
    qApp->installEventFilter(this);
}

HelpKey::~HelpKey() {
    delete window_;
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1 ||
        !watched->isWidgetType())
        return false;
    const QWidget* target = static_cast<QWidget*>(watched);
    if (window_ && target->window() == window_)
        return false; // F1 inside the help itself keeps the page
    // Built at the first F1: most games never open it, and it costs memory and start-up time.
    if (!window_)
        window_ = new HelpWindow;
    // The first receiver is the focused control (or the window without one). F1 belongs to the
    // help alone, so it ends here instead of travelling on to the parents.
    window_->showTopic(helpKeywordFor(target));
    return true;
}

} // namespace valdorin::ui
