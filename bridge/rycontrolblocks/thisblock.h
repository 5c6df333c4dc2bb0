#pragma once
// The row of the block table that this plug-in is built from.

#include "controlblocks.h"

#ifndef RYW_BLOCK
#error "RYW_BLOCK names the control block this module is built as"
#endif

inline constexpr const BlockSpec &thisBlock = ryw::block(RYW_BLOCK);
