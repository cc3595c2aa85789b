// The operations that change a tour, as the tour window's pages and dialogs call them.
#pragma once

#include "tour/edit/compare.h"
#include "tour/edit/delete_stretch.h"
#include "tour/edit/edit_range.h"
#include "tour/edit/edit_result.h"
#include "tour/edit/marks.h"
