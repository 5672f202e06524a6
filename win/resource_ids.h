/* The resources that win/karvon_calc.rc builds into the programs; read by the resource compiler too. */
#pragma once

#define KARVON_ICON_ID 1
/* The family pictures drawn for 100 %, 150 % and 200 % of 96 dpi. */
#define KARVON_PICTURE_100_ID 101
#define KARVON_PICTURE_150_ID 102
#define KARVON_PICTURE_200_ID 103
#define DORNA_PICTURE_100_ID 111
#define DORNA_PICTURE_150_ID 112
#define DORNA_PICTURE_200_ID 113
