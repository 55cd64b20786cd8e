#pragma once

// The pointer over the choice buttons and the click-map areas (scenes 2 and 3).

// Hovered := the first button under the pointer; one newly hovered plays the hover sound.
void HitTestChoices();
// A right press takes the CANCEL option when there is one, silently; a left press takes the
// hovered one with the accept sound. The chosen body becomes the running script's next
// instruction, the screen ends and the script scene comes back.
void ConfirmChoice(int buttons);
