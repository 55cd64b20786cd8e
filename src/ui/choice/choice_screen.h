#pragma once

// SELECT: a column of buttons over the stage, one per shown option of the current choice table.

// Lays the buttons out, writes their texts, and opens the choice scene.
void StartChoice();
// Frees the buttons, ends skipping unless the setting keeps it, and clears the page.
void EndChoice();
// The button pictures, the hovered one in its own picture, with their texts.
void DrawChoices();
// The graphs of the button pictures and texts made again from their soft images.
void BuildChoiceGraphs();
// The scene drawn in memory: each button's picture and normal text into gScreenCapture.
void BlendChoiceImages();
