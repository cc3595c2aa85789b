// Tour files of version 0, written by older program versions.
//
// Laid out like version 1 up to line A43, except that lines A12-A20 carry nothing. Line A44
// holds the byte length B of a raw block; the B bytes that follow are the tour's block of device
// memory, starting with its directory entry; then the rest of that line, a line with the number
// of mark names and one line per name.
#include "tour/files/load_common.h"
#include "tour/files/tour_file.h"

namespace vd::tour {

Status LoadFileV00(int slot, TMyFile& file, TTourData& tour, const LoadContext& ctx) {
    if (!TTourData::validSlot(slot)) return Status::NotMine;
    tour.TourFlags = 0;
    LineSource in(file);
    readHeadLines(in, tour);
    in.skip(10); // A1-A10
    in.raw();    // A11
    in.skip(9);  // A12-A20
    readRiderLines(in, tour);
    in.skip(10); // A34-A43
    const int length = in.integer();
    if (in.truncated()) return Status::Damaged;

    auto block = file.Read(length > 0 ? std::size_t(length) : 0);
    tour.RawBlock.assign(block.begin(), block.end());
    bool damaged = length > 0 && block.size() < std::size_t(length);
    in.raw(); // the rest of the block's line
    stampsFromRecStart(tour);

    if (!ctx.decodeRawBlock) return Status::Unsupported;
    Status decoded = ctx.decodeRawBlock(tour, tour.RawBlock, ctx.units);

    const int names = in.integer();
    for (int i = 0; i < names && i < int(tour.Marks.size()) && !in.truncated(); ++i) {
        std::string name = in.text();
        if (!in.truncated()) tour.Marks[i].Name = std::move(name);
    }
    if (decoded != Status::Ok) return decoded;
    return damaged ? Status::Damaged : Status::Ok;
}

} // namespace vd::tour
