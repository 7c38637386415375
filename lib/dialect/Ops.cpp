//===- Ops.cpp - Generated operations and their custom directives ---------===//

#include "ryl/Ops.h"

using namespace mlir;
using namespace korvo;
using namespace korvo::ryl;

//===----------------------------------------------------------------------===//
// One type that implies others
//===----------------------------------------------------------------------===//

static ParseResult parseWrapFIFOType(OpAsmParser &parser, Type &dataType,
                                     Type &channelType) {
  // Taken before the type is read, so that the error about signaling points at the start of the
  // type and not past its end.
  SMLoc loc = parser.getCurrentLocation();
  ChannelType channel;
  if (parser.parseType(channel))
    return failure();
  // `parseType` has already refused whatever is not a channel, but a channel with another
  // signaling still gets this far.
  if (channel.getSignaling() != ChannelSignaling::FIFO)
    return parser.emitError(loc, "can only wrap into FIFO type");
  // The text holds just the channel type, and the data type is derived from it: a FIFO channel of
  // i8 gives i8 as the data type.
  dataType = channel.getInner();
  channelType = channel;
  return success();
}

// The unnamed `Type` is the data type. It is not printed because the parser derives it from the
// channel type and expects a single type here.
static void printWrapFIFOType(OpAsmPrinter &printer, Operation *, Type,
                              Type channelType) {
  printer << channelType;
}

static ParseResult parseWrapWindowType(OpAsmParser &parser, Type &frameType,
                                       Type &windowType) {
  WindowType window;
  if (parser.parseType(window))
    return failure();
  // The frame type is not in the text either; it is the lowered type of the window.
  frameType = window.getLoweredType();
  windowType = window;
  return success();
}

static void printWrapWindowType(OpAsmPrinter &printer, Operation *, Type,
                                Type windowType) {
  printer << windowType;
}

static ParseResult parseUnPackBundleType(OpAsmParser &parser,
                                         SmallVectorImpl<Type> &toTypes,
                                         SmallVectorImpl<Type> &fromTypes,
                                         Type &bundleType) {
  ChannelBundleType bundle;
  if (parser.parseType(bundle))
    return failure();
  // The one bundle type in the text fixes both lists of channel types, so the printer ignores the
  // two lists it is given.
  toTypes = bundle.getChannelTypes(ChannelDirection::to);
  fromTypes = bundle.getChannelTypes(ChannelDirection::from);
  bundleType = bundle;
  return success();
}

static void printUnPackBundleType(OpAsmPrinter &printer, Operation *, TypeRange,
                                  TypeRange, Type bundleType) {
  printer << bundleType;
}

//===----------------------------------------------------------------------===//
// Regions whose block may be empty
//===----------------------------------------------------------------------===//

static ParseResult parsePortReqs(OpAsmParser &parser, Region &region) {
  if (parser.parseRegion(region))
    return failure();
  // The text `{}` parses to a region with no block at all. The block is added so that a parsed
  // operation has one to insert into.
  if (region.empty())
    region.emplaceBlock();
  return success();
}

static void printPortReqs(OpAsmPrinter &printer, Operation *, Region &region) {
  printer.printRegion(region);
}

static ParseResult parseServiceImplRecordReqDetails(OpAsmParser &parser,
                                                    Region &region) {
  // There are three outcomes: no value means that no region was written, which is fine; a failure
  // means that one was begun but is malformed; otherwise it was read.
  OptionalParseResult result = parser.parseOptionalRegion(region);
  if (result.has_value() && failed(*result))
    return failure();
  // An omitted region and `{}` both end up here and get the same single empty block.
  if (region.empty())
    region.emplaceBlock();
  return success();
}

static void printServiceImplRecordReqDetails(OpAsmPrinter &printer, Operation *,
                                             Region &region) {
  // A lone empty block is left out since the parser makes it again. Block arguments force
  // printing, as they would otherwise be lost. The test for an empty region comes first because
  // `front()` needs a block.
  if (!region.empty() && (!region.front().empty() || region.getNumArguments()))
    printer.printRegion(region);
}

//===----------------------------------------------------------------------===//
// TableGen'd definitions
//===----------------------------------------------------------------------===//

#include "ryl/Interfaces.cpp.inc"

#define GET_OP_CLASSES
#include "ryl/Ops.cpp.inc"
