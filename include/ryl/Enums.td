//===- Enums.td - Signaling standards and directions -------*- tablegen -*-===//

#ifndef RYL_ENUMS_TD
#define RYL_ENUMS_TD

include "mlir/IR/EnumAttr.td"

let cppNamespace = "::korvo::ryl" in {
  def ChannelSignalingAttr : I32EnumAttr<"ChannelSignaling",
      "RYL channel wire signaling standard", [
    I32EnumAttrCase<"ValidReady", 0>,
    I32EnumAttrCase<"FIFO", 1>,
    I32EnumAttrCase<"ValidOnly", 2>,
  ]>;

  def ChannelDirectionAttr : I32EnumAttr<"ChannelDirection",
      "Direction of channel (see ChannelBundleImpl for details)", [
    I32EnumAttrCase<"to", 1>,
    I32EnumAttrCase<"from", 2>,
  ]>;
}

#endif // RYL_ENUMS_TD
