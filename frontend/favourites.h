// The favourites page and the setup tree map.
#pragma once

// F3 opens the favourites page.
void OpenFavouritesKey();
