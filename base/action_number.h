#pragma once
// The game's input actions by number: the number each change of a mapped control carries from the devices to
// input reading, and by which the scripts' Controls words ask for the names of the bound controls. Several
// entries of the action table may share one number (a button and keys for Action); each is written out, since
// the number, not the enumerator's place, is what the table and the devices agree on. Beside platform/, so that
// the script members name them too.
#include <cstdint>

namespace yeb {

enum class ActionNumber : std::int32_t {
    Move = 1,  // the hat
    MoveVertical = 2,
    MoveHorizontal = 3,
    Face = 4,
    FaceVertical = 5,
    FaceHorizontal = 6,
    ChangeItem = 7,
    ChangeCharacter = 8,
    MoveLeft = 9,
    MoveUp = 10,
    MoveRight = 11,
    MoveDown = 12,
    Action = 13,
    Menu = 14,
    UseItem = 15,
    NextItem = 16,
    PrevItem = 17,
    NextCharacter = 18,
    PrevCharacter = 19,
    RemoteMine = 20,
    Chat = 21,
    Jump = 22,
};

}  // namespace yeb
