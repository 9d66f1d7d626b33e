// A video title set information file (VTS_xx_0.IFO): VTSI_MAT and the tables it points to.
#pragma once

#include "format/c_adt.h"
#include "format/pgcit.h"
#include "format/vobu_admap.h"
#include "format/vts_ptt_srpt.h"
#include "format/vts_tmapt.h"
#include "format/vtsi_mat.h"
