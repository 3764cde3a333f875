#pragma once

#include "model/game.h"

namespace valdorin::testing {

// The game with its steps open, so that a test can set up a state and run one step of the rules.
class TestGame : public Game {
public:
    using Game::Game;

    using Game::askOrTell;
    using Game::eventFire;
    using Game::eventInvest;
    using Game::eventModernise;
    using Game::eventStrike;
    using Game::eventVandals;
    using Game::eventWife;
    using Game::loadBuilding;
    using Game::markBuilt;
    using Game::pickRandomLot;
    using Game::postNews;
    using Game::putBuilding;
    using Game::random;
    using Game::randomEmptyPicture;
    using Game::report;
    using Game::resetGame;
    using Game::rollEvent;
    using Game::setLotHint;
    using Game::setLotPicture;
    using Game::setLotTag;
    using Game::setSavingsLevel;
    using Game::shiftHistory;
    using Game::state;
    using Game::unmarkBuilt;
    using Game::updateDate;
    using Game::updateMoney;
    using Game::updatePopularity;
    using Game::updatePopulation;
    using Game::vandalDamage;
};

} // namespace valdorin::testing
