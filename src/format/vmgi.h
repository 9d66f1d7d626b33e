// A video manager information file (VIDEO_TS.IFO): VMGI_MAT and the tables it points to.
#pragma once

#include "format/pgci_ut.h"
#include "format/tt_srpt.h"
#include "format/vmgi_mat.h"
#include "format/vts_atrt.h"
