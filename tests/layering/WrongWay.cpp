// A program on the game's lowest layer that reaches up into the player layer.
// It must not link: the layering test builds it and expects the linker to refuse.
#include "game/player/PlayerMovement.h"

int main() {
    game::PlayerMovement movement;
    movement.DownBtn();
    return 0;
}
