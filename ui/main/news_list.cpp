#include "news_list.h"

#include "main_accessible.h"

#include "ui/fit/cut_short_hint.h"
#include "ui/fit/design_layout.h"
#include "ui/help/help_topics.h"

#include <algorithm>

namespace valdorin::ui {

NewsList::NewsList(QWidget* window) : QListWidget(window) {
    setObjectName(QStringLiteral("posta"));
    setGeometry(440, 2, 849, 55);
    setFocusPolicy(Qt::StrongFocus); // a Tab stop, so that the keyboard reads the news
    setProperty("helpKeyword", QLatin1String(kHelpNews));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new CutShortHint(false, this));
    // The lines lie on the window's colour, not on a text field's.
    viewport()->setBackgroundRole(QPalette::Button);
    for (int i = 0; i < kLines; ++i)
        (new QListWidgetItem(this))->setSizeHint(QSize(0, lineHeight_));
}

void NewsList::showLines(const std::array<std::string, kLines>& lines) {
    const QString newest = QString::fromStdString(lines[0]);
    const bool announce = newest != line(0);
    for (int i = 0; i < kLines; ++i) {
        const QString text = QString::fromStdString(lines[size_t(i)]);
        if (item(i)->text() != text)
            item(i)->setText(text);
    }
    if (announce)
        announceNews(*this, lines[0]);
}

void NewsList::fitLines(const DesignLayout& layout, double s, bool changed) {
    const int height =
        s == 1.0 ? 13 : std::max(layout.toScaled(13), DesignLayout::textLineHeight(fontMetrics()));
    if (changed && height != lineHeight_) {
        lineHeight_ = height;
        for (int i = 0; i < kLines; ++i)
            item(i)->setSizeHint(QSize(0, lineHeight_));
    }
    QRect news = geometry();
    news.setHeight(std::max(news.height(), kLines * lineHeight_));
    setGeometry(news);
}

QString NewsList::line(int index) const {
    const QListWidgetItem* shown = item(index);
    return shown ? shown->text() : QString();
}

QRect NewsList::lineRect(int index) const {
    const QListWidgetItem* shown = item(index);
    return shown ? visualItemRect(shown).translated(viewport()->pos()) : QRect();
}

bool NewsList::cutShort(int index) const {
    const QModelIndex at = model()->index(index, 0);
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualRect(at);
    return static_cast<const CutShortHint*>(itemDelegate())->cutShort(option, at);
}

int NewsList::selectedLine() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.first());
}

void NewsList::selectLine(int index) {
    if (index >= 0 && index < kLines)
        setCurrentRow(index);
}

} // namespace valdorin::ui
