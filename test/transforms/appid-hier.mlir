// RUN: ryl-opt %s --ryl-appid-hier=top=Top | FileCheck %s
// RUN: ryl-opt %s --ryl-appid-hier=top=Extern | FileCheck %s --check-prefix=NONE
// RUN: ryl-opt %s --ryl-appid-hier=top=Top --ryl-clean-metadata \
// RUN:   | FileCheck %s --check-prefix=CLEAN --implicit-check-not=' ryl.'

// CHECK:      ryl.manifest.hier_root @Top {
// CHECK-NEXT:   ryl.manifest.hier_node #ryl.appid<"named"[1]> mod @Wrapper {
// CHECK-NEXT:     ryl.manifest.service_impl #ryl.appid<"server"> by "x" with {} {
// CHECK-NEXT:       ryl.manifest.impl_conn
// CHECK-NEXT:     }
// CHECK-NEXT:     ryl.manifest.hier_node #ryl.appid<"extern"> mod @Extern {
// CHECK-NEXT:     }
// CHECK-NEXT:   }
// CHECK-NEXT:   ryl.manifest.req #ryl.appid<"own">
// CHECK-NEXT:   ryl.manifest.service_impl #ryl.appid<"server">
// CHECK-NEXT:     ryl.manifest.impl_conn
// CHECK-NEXT:   }
// CHECK-NEXT:   ryl.manifest.hier_node #ryl.appid<"extern"> mod @Extern {
// CHECK-NEXT:   }
// CHECK-NEXT: }

// NONE-NOT: hier_root

// CLEAN: ryl.manifest.compressed

ryl.service.decl @S { ryl.service.port @p : !ryl.bundle<[]> }
ryl.service.std.mmio @MMIO
ryl.mem.ram @RAM i8 x 4
ryl.manifest.sym @Top
ryl.manifest.constants @Top {}

vek.module @Top() {
  vek.instance "named" of @Wrapper () {ryl.appid = #ryl.appid<"named"[1]>}
  ryl.manifest.req #ryl.appid<"own">, <@S::@p>, !ryl.bundle<[]>
  vek.instance "anonymous" of @Wrapper ()
  %0 = vek.constant {ryl.appid = #ryl.appid<"neither node nor record">} true
  ryl.manifest.compressed <"">
}

vek.module @Wrapper() {
  vek.instance "anonymous" of @Leaf ()
}

vek.module @Leaf() {
  ryl.manifest.service_impl #ryl.appid<"server"> by "x" with {} {
    ryl.manifest.impl_conn [] req <@S::@p>(!ryl.bundle<[]>)
  }
  vek.instance "e" of @Extern () {ryl.appid = #ryl.appid<"extern">}
}

vek.module.extern @Extern()

// Indexing ends although this module contains itself.
vek.module @Recursive() {
  vek.instance "self" of @Recursive ()
}
