// The program's start-up with its three windows, run step by step without the event loop.
#include "ui/stats/key_value_table.h"
#include "ui/welcome/startup.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>

using namespace valdorin;
using namespace valdorin::ui;

namespace {

// Answers the message and file dialogs from queues and records what was asked.
class ScriptedDialogs : public DialogProvider {
public:
    std::deque<Answer> answers;
    QStringList files; // an empty name cancels the dialog
    QStringList messages;
    QList<bool> fileRequests; // true: save dialog

    Answer message(QWidget*, DialogType, const QString& text, Buttons) override {
        messages << text;
        if (answers.empty())
            return Answer::Closed;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<QString> file(QWidget*, const FileDialogRequest& request) override {
        fileRequests << request.save;
        const QString f = files.isEmpty() ? QString() : files.takeFirst();
        if (f.isEmpty())
            return std::nullopt;
        return f;
    }
};

QStringList newsLines(MainWindow& main) {
    QStringList lines;
    for (int i = 0; i < main.posta()->count(); ++i)
        lines << main.posta()->item(i)->text();
    return lines;
}

const QString kWelcomeNews = QString::fromUtf8(
    "Vítejte v Valdorin! Pro jednoduchou nápovědu stiskněte požadované tlačítko na hlavním "
    "panelu, nebo stiskněte klávesu F1");
const QString kNewGame = QStringLiteral("---Nová hra---");

struct Program {
    ScriptedDialogs dialogs;
    SystemRandom random{7};
    Startup s;

    Program() { startUp(s, random, &dialogs); }
    MainWindow& main() { return *s.main; }
    GameState& state() { return s.main->game().state(); }
};

} // namespace

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void startUpShowsTheWelcomeOverATinyMainWindow();
    void closingTheWelcomeStartsTheFirstGame_data();
    void closingTheWelcomeStartsTheFirstGame();
    void loadButtonWithTheDialogCancelledKeepsTheNewGame();
    void iKeyBringsTheWelcomeBackAndItsCloseOffersToSave();
    void closingTheMainWindowOverTheWelcomeStartsNoGame();
    void fAndEscapeShowAndHideTheStatistics();
    void loadingMovesTheSliderWithoutASecondEffect();
    void f1FromTheNewsList();
};

void StartupTest::startUpShowsTheWelcomeOverATinyMainWindow() {
    Program p;
    QCOMPARE(QApplication::applicationName(), QStringLiteral("Valdorin"));
    QCOMPARE(p.main().objectName(), QStringLiteral("Form1"));
    // The statistics tick reported the welcome text on the news list, without a dialog.
    const auto initial = initialNews();
    QCOMPARE(newsLines(p.main()),
             QStringList({kWelcomeNews, QString::fromStdString(initial[0]),
                          QString::fromUtf8("Děkuji za hraní a doufám že tuto hru co nejvíce "
                                            "rozšíříte!"),
                          QString()}));
    QVERIFY(p.dialogs.messages.isEmpty());
    QCOMPARE(p.main().statusBar()->panel(0)->text(),
             QString::fromUtf8("Datum: 1 / 1993   (1. týden roku)"));
    QCOMPARE(p.main().statusBar()->panel(1)->text(), QString::fromUtf8("Peníze: 0 mil. Kč"));
    QCOMPARE(p.s.stats->findChild<KeyValueTable*>("tblf")->rowText(0),
             QString::fromUtf8("Hotovost=0 tis. Kč"));

    QVERIFY(p.s.stats->isHidden());
    QVERIFY(p.s.welcome->isVisible());
    QVERIFY(p.main().isVisible());
    QCOMPARE(p.main().size(), QSize(80, 60));
    QVERIFY(!p.main().beh()->isActive()); // no game yet
    QCOMPARE(p.state().day, 0);
    QCOMPARE(p.state().money, 0);
}

void StartupTest::closingTheWelcomeStartsTheFirstGame_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Enter") << 0;
    QTest::newRow("Nová hra") << 1;
    QTest::newRow("close box") << 2;
}

void StartupTest::closingTheWelcomeStartsTheFirstGame() {
    QFETCH(int, way);
    Program p;
    WelcomeWindow* welcome = p.s.welcome;
    if (way == 0)
        QTest::keyClick(welcome->findChild<QPushButton*>("hraj"), Qt::Key_Return);
    else if (way == 1)
        QTest::mouseClick(welcome->findChild<QPushButton*>("hraj"), Qt::LeftButton);
    else
        welcome->close();

    QVERIFY(welcome->isHidden());
    QCOMPARE(p.main().frameGeometry(), QRect(0, 0, 1308, 968));
    QCOMPARE(newsLines(p.main()).first(), kNewGame);
    QCOMPARE(newsLines(p.main()).at(1), kWelcomeNews);
    QVERIFY(p.main().beh()->isActive());
    QCOMPARE(p.state().money, 1000000);
    QVERIFY(p.dialogs.messages.isEmpty()); // nothing stood, so nothing was asked
    // The status bar shows the new game from its first tick on.
    QCOMPARE(p.main().statusBar()->panel(1)->text(), QString::fromUtf8("Peníze: 0 mil. Kč"));
    p.main().game().behTimer(true);
    QCOMPARE(p.main().statusBar()->panel(1)->text(), QString::fromUtf8("Peníze: 1000 mil. Kč"));
    QVERIFY(p.s.stats->isHidden());
}

void StartupTest::loadButtonWithTheDialogCancelledKeepsTheNewGame() {
    Program p;
    p.dialogs.files = {QString()};
    QTest::mouseClick(p.s.welcome->findChild<QPushButton*>("pload"), Qt::LeftButton);
    QCOMPARE(p.dialogs.fileRequests, QList<bool>({false})); // one open dialog, after the new game
    QVERIFY(p.dialogs.messages.isEmpty());
    QVERIFY(p.s.welcome->isHidden());
    QCOMPARE(p.main().frameGeometry(), QRect(0, 0, 1308, 968));
    QCOMPARE(newsLines(p.main()).first(), kNewGame);
    QCOMPARE(p.state().money, 1000000);
    QVERIFY(p.main().beh()->isActive());
}

void StartupTest::iKeyBringsTheWelcomeBackAndItsCloseOffersToSave() {
    Program p;
    p.s.welcome->close();
    p.dialogs.answers = {Answer::Ok, Answer::Ok, Answer::Ok};
    p.main().game().statobrMouseDown(0, 1, Modifiers{false, true, false}); // family houses
    QVERIFY(p.main().game().countLots("") < kLotCount);
    p.dialogs.messages.clear();
    p.dialogs.answers = {Answer::No};

    QTest::keyClick(&p.main(), Qt::Key_I);
    QVERIFY(p.s.welcome->isVisible());
    QVERIFY(p.main().beh()->isActive()); // the game goes on behind it
    QTest::keyClick(p.s.welcome, Qt::Key_Enter);
    QCOMPARE(p.dialogs.messages,
             QStringList({QString::fromUtf8("Pozor! Spuštěním nové hry ztratíte právě rezehranou "
                                            "hru. Přejete si ji před tím uložit?")}));
    QCOMPARE(p.main().game().countLots(""), kLotCount);
    QCOMPARE(newsLines(p.main()).first(), kNewGame);
}

void StartupTest::closingTheMainWindowOverTheWelcomeStartsNoGame() {
    Program p;
    p.s.welcome->close();
    p.dialogs.answers = {Answer::Ok, Answer::Ok, Answer::Ok};
    p.main().game().statobrMouseDown(0, 1, Modifiers{false, true, false});
    QTest::keyClick(&p.main(), Qt::Key_I);
    QVERIFY(p.s.welcome->isVisible());
    p.dialogs.messages.clear();
    p.dialogs.answers = {Answer::No};
    QVERIFY(p.main().close());
    // Only the exit question: the welcome window stepped aside without starting a game.
    QCOMPARE(p.dialogs.messages,
             QStringList({QString::fromUtf8("Pozor! Máte rozehranou hru. Přejete si ji před "
                                            "ukončením hry uložit?")}));
    QVERIFY(p.s.welcome->isHidden());
    QVERIFY(p.main().game().countLots("") < kLotCount);
}

void StartupTest::fAndEscapeShowAndHideTheStatistics() {
    Program p;
    p.s.welcome->close();
    p.state().dailyBalance = 7;
    QTest::keyClick(&p.main(), Qt::Key_F);
    QVERIFY(p.s.stats->isVisible());
    QCOMPARE(p.state().money, 1000007);    // one tick ...
    QCOMPARE(p.state().day, 0);            // ... that keeps the day
    QTest::keyClick(&p.main(), Qt::Key_F); // already open: no tick
    QCOMPARE(p.state().money, 1000007);
    p.s.stats->savingsSlider()->setFocus();
    QTest::keyClick(p.s.stats->savingsSlider(), Qt::Key_Escape);
    QVERIFY(p.s.stats->isHidden());
    QTest::keyClick(&p.main(), Qt::Key_F);
    QCOMPARE(p.state().money, 1000014);
}

void StartupTest::loadingMovesTheSliderWithoutASecondEffect() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("hra.kdr"));
    Program p;
    p.s.welcome->close();
    p.state().history[2][1] = 16; // each slider step is worth 2
    QSlider* slider = p.s.stats->savingsSlider();
    slider->setValue(2);
    QCOMPARE(p.state().popularity[popOverall], 4);

    p.dialogs.files = {file};
    p.dialogs.answers = {Answer::Ok};
    p.main().SaveClick();
    QVERIFY(QFile::exists(file));
    slider->setValue(-1);
    QCOMPARE(p.state().popularity[popOverall], -2);

    p.dialogs.files = {file};
    p.dialogs.answers = {Answer::Ok};
    p.main().loadClick();
    QVERIFY2(p.dialogs.messages.contains(QString::fromUtf8("Hra úspěšně načtena!")),
             qPrintable(p.dialogs.messages.join('\n')));
    QCOMPARE(slider->value(), 2);
    QCOMPARE(p.state().savingsLevel, 2);
    // The stored 4, plus the load's own move from -1 to 2 (3 steps of 2); nothing more.
    QCOMPARE(p.state().popularity[popOverall], 10);
}

void StartupTest::f1FromTheNewsList() {
    Program p;
    p.s.welcome->close();
    p.main().posta()->setFocus();
    QTest::keyClick(p.main().posta(), Qt::Key_F1);
    QVERIFY(p.s.help->window()->isVisible());
    QCOMPARE(p.s.help->window()->topic(), QStringLiteral("posta"));
    QTest::keyClick(&p.main(), Qt::Key_F1);
    QCOMPARE(p.s.help->window()->topic(), QStringLiteral("seznam temat"));
}

QTEST_MAIN(StartupTest)
#include "test_startup.moc"
