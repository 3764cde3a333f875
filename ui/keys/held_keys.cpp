#include "held_keys.h"

#include <vector>

namespace valdorin::ui {

QList<QKeySequence> keySequencesHolding(Qt::Key key, Qt::KeyboardModifiers required) {
    std::vector<Qt::KeyboardModifier> free;
    for (const Qt::KeyboardModifier m :
         {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
        if (!required.testFlag(m))
            free.push_back(m);
    QList<QKeySequence> sequences;
    for (unsigned subset = 0; subset < (1u << free.size()); ++subset) {
        Qt::KeyboardModifiers held = required;
        for (size_t i = 0; i < free.size(); ++i)
            if (subset & (1u << i))
                held |= free[i];
        sequences.push_back(QKeySequence(QKeyCombination(held, key)));
    }
    return sequences;
}

} // namespace valdorin::ui
