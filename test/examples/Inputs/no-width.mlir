// A design with a manifest whose channel carries data of no known width, which
// only the last lowering refuses.

vek.module.extern @Leaf(input c: !ryl.channel<!ryl.any>)

vek.module @Top() {
  %idle = ryl.null : !ryl.channel<!ryl.any>
  vek.instance "leaf" of @Leaf (c: !ryl.channel<!ryl.any> = %idle) {ryl.appid = #ryl.appid<"leaf">}
}
