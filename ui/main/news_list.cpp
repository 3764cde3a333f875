#include "news_list.h"

#include "main_accessible.h"

#include "ui/fit/design_layout.h"
#include "ui/help/help_topics.h"

#include <QHelpEvent>
#include <QListWidget>
#include <QToolTip>

namespace valdorin::ui {

NewsList::NewsList(QWidget* window) : QObject(window) {
    list_ = new QListWidget(window);
    list_->setObjectName(QStringLiteral("posta"));
    list_->setGeometry(440, 2, 849, 55);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setUniformItemSizes(true);
    list_->setFocusPolicy(Qt::StrongFocus); // a Tab stop, so that the keyboard reads the news
    list_->setProperty("helpKeyword", QLatin1String(kHelpNews));
    QPalette newsPalette = list_->palette();
    newsPalette.setColor(QPalette::Base, newsPalette.color(QPalette::Button));
    list_->setPalette(newsPalette);
    list_->viewport()->installEventFilter(this);
    for (int i = 0; i < 4; ++i) {
        auto* item = new QListWidgetItem(list_);
        item->setSizeHint(QSize(840, 13));
    }
}

void NewsList::show(const std::array<std::string, 4>& lines) {
    const bool newest = lines[0] != shown_[0];
    for (int i = 0; i < 4; ++i) {
        if (lines[i] == shown_[i])
            continue;
        shown_[i] = lines[i];
        list_->item(i)->setText(QString::fromStdString(lines[i]));
    }
    if (newest)
        announceNews(*list_, lines[0]);
}

void NewsList::fitLines(const DesignLayout& layout, double s, bool changed) {
    const int line = s == 1.0 ? 13
                              : std::max(layout.toScaled(13),
                                         DesignLayout::textLineHeight(list_->fontMetrics()));
    if (changed)
        for (int i = 0; i < list_->count(); ++i)
            list_->item(i)->setSizeHint(QSize(layout.toScaled(840), line));
    QRect news = list_->geometry();
    news.setHeight(std::max(news.height(), 4 * line + 2 * list_->frameWidth()));
    list_->setGeometry(news);
}

bool NewsList::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_->viewport() || event->type() != QEvent::ToolTip)
        return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    const QListWidgetItem* item = list_->itemAt(help->pos());
    const QRect line = item ? list_->visualItemRect(item) : QRect();
    if (item && list_->fontMetrics().horizontalAdvance(item->text()) > line.width() - 6)
        QToolTip::showText(help->globalPos(), item->text(), list_->viewport(), line);
    else
        QToolTip::hideText();
    return true;
}

} // namespace valdorin::ui
