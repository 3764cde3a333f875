// Random events: fire, vandals, strike, offers to modernise and to invest, the wife's messages.
#include "game.h"
#include "text.h"

#include <algorithm>

namespace valdorin {

namespace {
// The buildings that soften the fire and the vandals.
constexpr Building kFireStation{1, 2};
constexpr Building kPoliceStation{1, 1};

// An event's message, built in pieces; it keeps a short text at every step.
class Message {
public:
    // Shortens the whole text so far, not just the new piece, and returns the message so that
    // pieces can be chained.
    Message& operator<<(std::string_view piece) {
        text_ = shortText(text_ + std::string(piece));
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};
} // namespace

void Game::rollEvent() {
    // A roll of Random(100) starts the first event whose bound lies above it; gaps start none.
    struct Odds {
        int32_t below;
        void (Game::*start)();
    };
    // Bounds must rise and end at 100, since the first one above the roll wins. An entry's chance
    // is its distance from the bound before: 10 in 100 for the fire, 15 for each offer, 2 for the
    // wife. A roll of 45 passes 10, 20 and 40 and starts the strike; 25 lands in the gap below 40.
    static constexpr Odds kEvents[] = {
        {10, &Game::eventFire},
        {20, &Game::eventVandals},
        {40, nullptr},
        {50, &Game::eventStrike},
        {65, &Game::eventModernise},
        {80, &Game::eventInvest},
        {98, nullptr},
        {100, &Game::eventWife},
    };
    const int32_t r = random_.next(100);
    for (const Odds& odds : kEvents) {
        if (r < odds.below) {
            if (odds.start)
                (this->*odds.start)();
            return;
        }
    }
}

// Leaves the picked lot in selCol and selRow, which is where a caller finds its position. The
// column is drawn before the row, and swapping the two would change what a given random sequence
// picks.
BuildingType Game::pickRandomLot() {
    s_.selCol = random_.next(kColumns);
    s_.selRow = random_.next(kRows) + 1;
    const LotTag tag(s_.lot(s_.selCol, s_.selRow).tag);
    if (tag.isBuilt())
        return loadBuilding(tag.category(), tag.item());
    // Only the cost is reset; the other fields keep what was loaded last. Callers must therefore
    // test for cost 0 before using the name or anything else.
    s_.currentBuilding.cost = 0;
    return s_.currentBuilding;
}

void Game::eventFire() {
    // The event keeps its lot and building type: a dialog must not let anything change them.
    const BuildingType type = pickRandomLot();
    const int col = s_.selCol;
    const int row = s_.selRow;
    if (type.cost == 0)
        return;
    const int f = countLotsWith(kFireStation);
    // Half the price without a fire station, a third with one, a quarter with two: a cost of 12
    // gives 6, 4 and 3. Counted in millions, with the remainder dropped.
    const int32_t repair = type.cost / (f + 2);
    Message message;
    message << ("Vaši budovu " + type.name + " zasáhl požár");
    if (f > 0) {
        message << (", ale vaši hasiči jej uhasili");
        // Granted before the question, so it stays whether or not the player pays for the repair.
        addPopOverall(2);
    }
    message << (". Přejete si budovu opravit? Oprava by stála " + num(repair) +
                " mil. Kč, zbourání 100 tis. Kč.");
    if (askOrTell(message.text(), DialogType::Warning, EventMessage::Question)) {
        addMoney(-int64_t{repair} * 1000);
    } else {
        clearAt(col, row, type);
        // clearAt has just paid out the price less 10,000 thousand. Taking back the price less
        // 9,900 leaves a net charge of 100 thousand, as the message promised. For a cost of 5 that
        // is -5000, then +4900.
        addMoney(-(int64_t{type.cost} * 1000 - 9'900));
    }
}

int32_t Game::vandalDamage(int32_t cost, int policeStations, int32_t k) {
    // Two per cent of the building's price; every police station divides it, and a timely
    // arrest (k > 0) halves it again. Vandals always do at least a thousand's worth.
    const int64_t base = int64_t{cost} * 20;
    // One is added so that no station leaves the base whole. A cost of 10 has a base of 200; one
    // station and an arrest divide it by 2 * 2, leaving 50.
    const int64_t divisor = int64_t{1 + policeStations} * (k > 0 ? 2 : 1);
    return saturate(std::max<int64_t>(base / divisor, 1));
}

void Game::eventVandals() {
    const BuildingType type = pickRandomLot();
    if (type.cost == 0)
        return;
    // Two of the three outcomes are an arrest. The same draw must serve the damage and the text
    // below, so that the halved sum and the sentence about the arrest go together.
    const int32_t k = random_.next(3);
    const int32_t damage = vandalDamage(type.cost, countLotsWith(kPoliceStation), k);
    Message message;
    message << ("Vaši budovu " + type.name);
    // Chooses the wording only; the damage is already settled.
    const int32_t w = random_.next(3);
    message << (w == 0   ? " poničili sprejeři."
                : w == 1 ? " poničili vandalové."
                         : " vykradli zloději.");
    if (k > 0) {
        message
            << (" Včasný zásah vaší policie způsobil jejich brzké dopadnení a minimalizaci škod.");
        addPopOverall(2);
    }
    message << ("Škody byly " + num(damage) + " tis. Kč.");
    askOrTell(message.text(), DialogType::Warning, EventMessage::Report);
    addMoney(-int64_t{damage});
}

void Game::eventStrike() {
    // People strike only under negative overall popularity; otherwise the roll passes without any
    // event.
    if (s_.popularity[popOverall] >= 0)
        return;
    askOrTell("Lidé stávkují! Nelíbí se jim, jak se staráte o předměstí.", DialogType::Error,
              EventMessage::Report);
    // The strike lifts popularity by 4, a small push back towards zero, and costs 10 thousand.
    addPopOverall(4);
    addMoney(-10);
}

void Game::eventModernise() {
    const BuildingType type = pickRandomLot();
    if (type.cost == 0)
        return;
    // A divisor from 20 to 119, so the offer costs between about 5 and 0.8 per cent of the
    // building's price.
    const int32_t d = random_.next(100) + 20;
    // In thousands; the added 1 keeps the price above zero. A cost of 50 with d = 20 gives 2501,
    // of which the message shows the whole millions, 2.
    const int64_t price = int64_t{type.cost} * 1000 / d + 1;
    Message message;
    message << ("Máte možnost modernizovat vaši budovu " + type.name + ". Stálo by vás to " +
                num(price / 1000) + " mil. Kč.");
    if (askOrTell(message.text(), DialogType::Information, EventMessage::Question)) {
        addPopOverall(2);
        addMoney(-price);
    } else {
        // Turning the offer down costs a point, also at top speed when the savings level refuses
        // it.
        addPopOverall(-1);
    }
}

void Game::eventInvest() {
    static const char* const kFields[] = {"školství",
                                          "zdravotnictví",
                                          "kultury",
                                          "sportu",
                                          "životního prostředí",
                                          "dopravy",
                                          "děstkýh hřišt",
                                          "bezbariérového přístupu",
                                          "reklamy",
                                          "finančnictví",
                                          "nákupu propagačních materiálů"};
    const int32_t a = random_.next(50);
    const int32_t b = random_.next(100);
    // In thousands, from 0 to 49 * 2231 + 99 = 109,418.
    const int32_t amount = a * 2231 + b;
    Message message;
    // The bound 11 is the length of kFields and must change with it.
    message << (std::string("Máte možnost investovat do ") + kFields[random_.next(11)]);
    message << (". Stálo by vás to " + num(amount / 1000) + " mil. Kč.");
    if (askOrTell(message.text(), DialogType::Information, EventMessage::Question)) {
        addMoney(-int64_t{amount});
        // One point for each full 30,000 thousand, so 0 to 3: an amount of 29,102 earns nothing,
        // 31,234 earns 1.
        addPopOverall(amount / 30'000);
    } else {
        addPopOverall(-1);
    }
}

void Game::eventWife() {
    // Neighbouring literals without a comma join into one message, so this holds seven entries,
    // matching the draw of 7 below.
    static const char* const kMessages[] = {
        "že potřebuje nové šaty.",
        "abyste nezapoměl na večeři u rodičů.",
        "že se zdržela v práci, takže večeře bude později, takže nemusíte spěchat a vklidu si "
        "dál hrát.",
        "abyste si ráčil dát nabít mobil, protože se vám nemůže dovolat",
        "že se jí uprostřed dálnice pokazilo auto.",
        "že jí nefunguje telefon a ať ji co nejdříve zavoláte.",
        "že je ráda, že podporujete drobné začínající programátory, a doufá, že tuto hru "
        "doporučíte svým známým!"};
    Message message;
    message << ("Vaše manželka vám vzkazuje, ");
    message << (kMessages[random_.next(7)]);
    // The result can be ignored, as askOrTell returns true for any report. This event changes
    // neither money nor popularity.
    askOrTell(message.text(), DialogType::Warning, EventMessage::Report);
}

} // namespace valdorin
