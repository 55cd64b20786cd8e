#pragma once

// The panic picture's graph goes when the panic overlay closes.
void DeletePanicPicture();
