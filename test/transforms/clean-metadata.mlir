// RUN: ryl-opt %s --ryl-clean-metadata | FileCheck %s \
// RUN:   --implicit-check-not=@ByRecords --implicit-check-not=@Unnamed \
// RUN:   --implicit-check-not=ryl.manifest.req \
// RUN:   --implicit-check-not=ryl.manifest.service_impl \
// RUN:   --implicit-check-not=ryl.manifest.impl_conn \
// RUN:   --implicit-check-not=ryl.manifest.hier

// A declaration stays while an operation that stays names it, whether the pass
// runs before ryl-connect-services or after it left a service unbuilt; the
// verifier of the output looks each one up. Records name declarations too, but
// go with them.

!B = !ryl.bundle<[!ryl.channel<i8> to "data"]>
!Read = !ryl.bundle<[!ryl.channel<ui1> from "address", !ryl.channel<i8> to "data"]>

// CHECK:      ryl.service.decl @ByReq {
// CHECK-NEXT:   ryl.service.port @p
// CHECK-NEXT: }
// CHECK-NEXT: ryl.service.std.mmio @ByInstance
// CHECK-NEXT: ryl.service.std.channel @ByImplReq
// CHECK-NEXT: ryl.mem.ram @ByRoutedReq i8 x 2
ryl.service.decl @ByReq { ryl.service.port @p : !B }
ryl.service.std.mmio @ByInstance
ryl.service.std.channel @ByImplReq
ryl.mem.ram @ByRoutedReq i8 x 2
ryl.service.decl @ByRecords { ryl.service.port @p : !B }
ryl.service.std.func @Unnamed

// CHECK-NEXT: vek.module @Top(
vek.module @Top() {
  // CHECK-NEXT: ryl.service.req <@ByReq::@p>
  // CHECK-NEXT: ryl.service.instance #ryl.appid<"a"> svc @ByInstance
  // CHECK-NEXT: ryl.service.impl_req #ryl.appid<"b"> svc @ByImplReq
  // CHECK-NEXT: }
  // CHECK-NEXT: ryl.service.impl_req #ryl.appid<"c"> impl as "x"
  // CHECK-NEXT:   ryl.service.impl_req.req <@ByRoutedReq::@read>
  // CHECK-NEXT: }
  // CHECK-NEXT: ryl.manifest.compressed
  // CHECK-NEXT: vek.output
  %0 = ryl.service.req <@ByReq::@p>(#ryl.appid<"client">) : !B
  ryl.service.instance #ryl.appid<"a"> svc @ByInstance impl as "x"() : () -> ()
  ryl.service.impl_req #ryl.appid<"b"> svc @ByImplReq impl as "x"() : () -> () {
  }
  %1 = ryl.service.impl_req #ryl.appid<"c"> impl as "x"() : () -> !Read {
    %2 = ryl.service.impl_req.req <@ByRoutedReq::@read>([#ryl.appid<"r">]) : !Read
  }
  ryl.manifest.req #ryl.appid<"y">, <@ByRecords::@p> std "x", !B
  ryl.manifest.service_impl #ryl.appid<"host"> svc @ByRecords by "cosim" with {} {
    ryl.manifest.impl_conn [#ryl.appid<"y">] req <@ByRecords::@p>(!B)
  }
  ryl.manifest.compressed <"">
}

ryl.manifest.hier_root @Top {
  ryl.manifest.hier_node #ryl.appid<"n"> mod @Top {
    ryl.manifest.req #ryl.appid<"y">, <@ByRecords::@p> std "x", !B
  }
}
