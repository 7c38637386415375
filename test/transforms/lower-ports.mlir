// RUN: ryl-opt %s --split-input-file --lower-ryl-ports \
// RUN:   | ryl-opt --split-input-file | FileCheck %s
// RUN: ryl-opt %s --split-input-file --lower-ryl-ports --lower-ryl-to-vek --cse \
// RUN:   | ryl-opt --split-input-file | FileCheck %s --check-prefix=WIRES

!VR = !ryl.channel<i8, ValidReady(1)>
!FIFO = !ryl.channel<i8, FIFO(2)>
!VO = !ryl.channel<i8, ValidOnly>

// CHECK-LABEL: vek.module.extern @Renamed(
// CHECK-SAME: input a_i: i8, input aV_i: i1, output a_ready_o: i1,
// CHECK-SAME: input bR_i: i1, output b_o: i8, output b_i_o: i1, input plain: i1)
vek.module.extern @Renamed(input a: !VR, output b: !FIFO, input plain: i1)
    attributes {ryl.portInSuffix = "_i", ryl.portOutSuffix = "_o",
                ryl.portValidSuffix = "V", ryl.portReadySuffix = 3,
                ryl.portEmptySuffix = "_i", ryl.portRdenSuffix = "R"}

// CHECK-LABEL: vek.module @Through(
// CHECK-SAME: input %a: i8, input %a_valid: i1, output a_ready: i1,
// CHECK-SAME: input %b: i8, input %b_empty: i1, output b_rden: i1,
// CHECK-SAME: input %c: i8, input %c_valid: i1,
// CHECK-SAME: input %x_ready: i1, output x: i8, output x_valid: i1,
// CHECK-SAME: input %y_rden: i1, output y: i8, output y_empty: i1,
// CHECK-SAME: output z: i8, output z_valid: i1)
// CHECK: ryl.wrap.fifo %b, %b_empty : !ryl.channel<i8, FIFO(2)>
// CHECK: ryl.wrap.vr %a, %a_valid : i8 delay 1
// WIRES-LABEL: vek.module @Through(
// WIRES-NEXT: vek.output %x_ready, %y_rden, %a, %a_valid, %b, %b_empty, %c, %c_valid :
vek.module @Through(input %a: !VR, input %b: !FIFO, input %c: !VO,
                    output x: !VR, output y: !FIFO, output z: !VO) {
  vek.output %a, %b, %c : !VR, !FIFO, !VO
}

// WIRES-LABEL: vek.module @Ring(
// WIRES-NEXT: %[[T:.*]]:8 = vek.instance "t" of @Through (
// WIRES-SAME: a: i8 = %[[T]]#2, a_valid: i1 = %[[T]]#3, b: i8 = %[[T]]#4, b_empty: i1 = %[[T]]#5,
// WIRES-SAME: c: i8 = %[[T]]#6, c_valid: i1 = %[[T]]#7, x_ready: i1 = %[[T]]#0, y_rden: i1 = %[[T]]#1)
vek.module @Ring() {
  %x, %y, %z = vek.instance "t" of @Through (a: !VR = %x, b: !FIFO = %y, c: !VO = %z)
      -> (x: !VR, y: !FIFO, z: !VO)
}

// -----

// The elements of an array keep their places, in both directions.

!C = !ryl.channel<i8>
!Pair = !vek.array<!C, 2>

// CHECK-LABEL: vek.module.extern @Five(
// CHECK-SAME: output v: !vek.array<i8, 5>, output v_valid: !vek.array<i1, 5>)
vek.module.extern @Five(output v: !vek.array<!ryl.channel<i8, ValidOnly>, 5>)

// WIRES-LABEL: vek.module @Split(
// WIRES-SAME: input %in: !vek.array<i8, 2>, input %in_valid: !vek.array<i1, 2>, output in_ready: !vek.array<i1, 2>,
// WIRES-DAG: %[[I0:.*]] = vek.constant false
// WIRES-DAG: %[[I1:.*]] = vek.constant true
// WIRES-DAG: %[[D0:.*]] = vek.array_get %in[%[[I0]]]
// WIRES-DAG: %[[V0:.*]] = vek.array_get %in_valid[%[[I0]]]
// WIRES-DAG: %[[D1:.*]] = vek.array_get %in[%[[I1]]]
// WIRES-DAG: %[[V1:.*]] = vek.array_get %in_valid[%[[I1]]]
// WIRES-DAG: %[[READY:.*]] = vek.array_create %e1_ready, %e0_ready
// WIRES: vek.output %[[READY]], %[[D0]], %[[V0]], %[[D1]], %[[V1]] :
vek.module @Split(input %in: !Pair, output e0: !C, output e1: !C) {
  %i0 = vek.constant false
  %i1 = vek.constant true
  %e0 = vek.array_get %in[%i0] : !Pair, i1
  %e1 = vek.array_get %in[%i1] : !Pair, i1
  vek.output %e0, %e1 : !C, !C
}

// WIRES-LABEL: vek.module @Join(
// WIRES-DAG: %[[I0:.*]] = vek.constant false
// WIRES-DAG: %[[I1:.*]] = vek.constant true
// WIRES-DAG: %[[R0:.*]] = vek.array_get %[[S:.*]]#0[%[[I0]]]
// WIRES-DAG: %[[R1:.*]] = vek.array_get %[[S]]#0[%[[I1]]]
// WIRES-DAG: %[[DATA:.*]] = vek.array_create %a1, %a0 : i8
// WIRES-DAG: %[[VALID:.*]] = vek.array_create %a1_valid, %a0_valid : i1
// WIRES: %[[S]]:5 = vek.instance "s" of @Split (in: {{[^%]*}}%[[DATA]], in_valid: {{[^%]*}}%[[VALID]],
// WIRES: vek.output %[[R0]], %[[R1]] :
vek.module @Join(input %a0: !C, input %a1: !C) {
  %pair = vek.array_create %a1, %a0 : !C
  %0:2 = vek.instance "s" of @Split (in: !Pair = %pair) -> (e0: !C, e1: !C)
}

// -----

// CHECK:      zov.interface @IValidReady_i32 {
// CHECK-NEXT:   zov.signal @valid : i1
// CHECK-NEXT:   zov.signal @ready : i1
// CHECK-NEXT:   zov.signal @data : i32
// CHECK-NEXT:   zov.modport @sink inputs [@ready] outputs [@valid, @data]
// CHECK-NEXT:   zov.modport @source inputs [@valid, @data] outputs [@ready]

!C = !ryl.channel<i32>

// CHECK-LABEL: vek.module.extern @Marked(
// CHECK-SAME: input a: !zov.modport<@IValidReady_i32::@source>, input b: i8, input c: !zov.modport<@IValidReady_i32::@sink>, output d: i8){{$}}
vek.module.extern @Marked(output c: !C, input a: !C, input b: i8, output d: i8)
    attributes {ryl.bundle}

// CHECK-LABEL: vek.module.extern @Names(
// CHECK-SAME: @IValidReady_ArrayOf4xi8::{{.*}}@IValidReady_Struct::{{.*}}@IValidReady_Struct2::{{.*}}@IValidReady_i321::{{.*}}@IValidReady__ryl_list_i1_::
vek.module.extern @Names(
    input a: !ryl.channel<!vek.array<i8, 4>>,
    input b: !ryl.channel<!vek.struct<a: i1>>,
    input c: !ryl.channel<!vek.struct<b: i1>>,
    input d: !ryl.channel<i32, FIFO>,
    input e: !ryl.channel<!ryl.list<i1>>) attributes {ryl.bundle}
vek.module.extern @IValidReady_Struct1()

// WIRES-LABEL: vek.module @Top(
// WIRES-NEXT: %[[IN:.*]] = zov.interface_instance {name = "i32ToFooFromDin"}
// WIRES-NEXT: %[[READY:.*]] = zov.read_signal %[[IN]][@ready]
// WIRES-NEXT: zov.assign_signal %[[IN]][@valid] = %din_valid
// WIRES-NEXT: zov.assign_signal %[[IN]][@data] = %din
// WIRES-NEXT: %[[A:.*]] = zov.get_modport %[[IN]] : {{.*}}@source>
// WIRES-NEXT: %[[OUT:.*]] = zov.interface_instance {name = "i32FromFoo"}
// WIRES-NEXT: %[[VALID:.*]] = zov.read_signal %[[OUT]][@valid]
// WIRES-NEXT: %[[DATA:.*]] = zov.read_signal %[[OUT]][@data]
// WIRES-NEXT: zov.assign_signal %[[OUT]][@ready] = %dout_ready
// WIRES-NEXT: %[[C:.*]] = zov.get_modport %[[OUT]] : {{.*}}@sink>
// WIRES-NEXT: %[[D:.*]] = vek.instance "foo" of @Marked (a: {{[^%]*}}%[[A]], b: i8 = %[[D]], c: {{[^%]*}}%[[C]]) -> (d: i8) {ryl.appid = #ryl.appid<"foo">}
// WIRES-NEXT: vek.output %[[READY]], %[[DATA]], %[[VALID]] :
vek.module @Top(input %din: !C, output dout: !C) {
  %c, %d = vek.instance "foo" of @Marked (a: !C = %din, b: i8 = %d)
      -> (c: !C, d: i8) {ryl.appid = #ryl.appid<"foo">}
  vek.output %c : !C
}

// CHECK-LABEL: vek.module @Unnamed(
// CHECK: zov.interface_instance {name = "i32FromSrc"}
// CHECK: zov.interface_instance {name = "i32Tosnk"}
vek.module @Unnamed(input %b: i8, input %ready: i1) {
  %a = ryl.null {name = "src"} : !C
  %c, %d = vek.instance "" of @Marked (a: !C = %a, b: i8 = %b) -> (c: !C, d: i8)
  %0:2 = ryl.unwrap.vr %c, %ready {name = "snk"} : i32
}

// -----

// Each interface instance is named as its instance is rebuilt, in the order of
// the body: by then an earlier rebuild may have put an interface wrap or unwrap,
// which names nothing, at the other end of the channel. So the channel between
// src and dst names both ends for the instance rebuilt first and one end for the
// other, and so does the channel of an instance that feeds itself.

!C = !ryl.channel<i32>
vek.module.extern @Source(output c: !C) attributes {ryl.bundle}
vek.module.extern @Sink(input a: !C) attributes {ryl.bundle}
vek.module.extern @Loop(input a: !C, output c: !C) attributes {ryl.bundle}

// CHECK-LABEL: vek.module @SourceFirst(
// CHECK: %[[OUT:.*]] = zov.interface_instance {name = "i32ToDstFromSrc"}
// CHECK: %[[OUT_SRC:.*]] = zov.get_modport %[[OUT]] {{.*}}@source>
// CHECK: %[[C:.*]] = ryl.wrap.iface %[[OUT_SRC]]
// CHECK: %[[OUT_SINK:.*]] = zov.get_modport %[[OUT]] {{.*}}@sink>
// CHECK: vek.instance "src" of @Source (c: {{.*}} = %[[OUT_SINK]])
// CHECK: %[[IN:.*]] = zov.interface_instance {name = "i32ToDst"}
// CHECK: %[[IN_SINK:.*]] = zov.get_modport %[[IN]] {{.*}}@sink>
// CHECK: ryl.unwrap.iface %[[C]] into %[[IN_SINK]]
// CHECK: %[[IN_SRC:.*]] = zov.get_modport %[[IN]] {{.*}}@source>
// CHECK: vek.instance "dst" of @Sink (a: {{.*}} = %[[IN_SRC]])
// CHECK-NOT: zov.interface_instance
vek.module @SourceFirst() {
  %c = vek.instance "src" of @Source () -> (c: !C)
  vek.instance "dst" of @Sink (a: !C = %c) -> ()
}

// CHECK-LABEL: vek.module @SinkFirst(
// CHECK: %[[IN:.*]] = zov.interface_instance {name = "i32ToDstFromSrc"}
// CHECK: %[[IN_SINK:.*]] = zov.get_modport %[[IN]] {{.*}}@sink>
// CHECK: ryl.unwrap.iface %[[C:.*]] into %[[IN_SINK]]
// CHECK: %[[IN_SRC:.*]] = zov.get_modport %[[IN]] {{.*}}@source>
// CHECK: vek.instance "dst" of @Sink (a: {{.*}} = %[[IN_SRC]])
// CHECK: %[[OUT:.*]] = zov.interface_instance {name = "i32FromSrc"}
// CHECK: %[[OUT_SRC:.*]] = zov.get_modport %[[OUT]] {{.*}}@source>
// CHECK: %[[C]] = ryl.wrap.iface %[[OUT_SRC]]
// CHECK: %[[OUT_SINK:.*]] = zov.get_modport %[[OUT]] {{.*}}@sink>
// CHECK: vek.instance "src" of @Source (c: {{.*}} = %[[OUT_SINK]])
// CHECK-NOT: zov.interface_instance
vek.module @SinkFirst() {
  vek.instance "dst" of @Sink (a: !C = %c) -> ()
  %c = vek.instance "src" of @Source () -> (c: !C)
}

// CHECK-LABEL: vek.module @Feedback(
// CHECK: %[[IN:.*]] = zov.interface_instance {name = "i32ToLoopFromLoop"}
// CHECK: %[[IN_SINK:.*]] = zov.get_modport %[[IN]] {{.*}}@sink>
// CHECK: ryl.unwrap.iface %[[C:.*]] into %[[IN_SINK]]
// CHECK: %[[IN_SRC:.*]] = zov.get_modport %[[IN]] {{.*}}@source>
// CHECK: %[[OUT:.*]] = zov.interface_instance {name = "i32FromLoop"}
// CHECK: %[[OUT_SRC:.*]] = zov.get_modport %[[OUT]] {{.*}}@source>
// CHECK: %[[C]] = ryl.wrap.iface %[[OUT_SRC]]
// CHECK: %[[OUT_SINK:.*]] = zov.get_modport %[[OUT]] {{.*}}@sink>
// CHECK: vek.instance "loop" of @Loop (a: {{.*}} = %[[IN_SRC]], c: {{.*}} = %[[OUT_SINK]])
// CHECK-NOT: zov.interface_instance
vek.module @Feedback() {
  %c = vek.instance "loop" of @Loop (a: !C = %c) -> (c: !C)
}

// -----

// Elements of an array port that reach their readers through another array
// and through a cast to their own type, written readers first. Each keeps its
// one reader, and each reader's ready goes back to its own element.

!Pair = !vek.array<!ryl.channel<i8>, 2>
!One = !vek.array<!ryl.channel<i8>, 1>
// WIRES-LABEL: vek.module @Carried(
// WIRES-SAME: input %a: !vek.array<i8, 2>, input %a_valid: !vek.array<i1, 2>, output a_ready: !vek.array<i1, 2>, input %x_ready: i1, output x: i8, output x_valid: i1, input %z_ready: i1, output z: i8, output z_valid: i1)
// WIRES-DAG: %[[ZERO:.*]] = vek.constant false
// WIRES-DAG: %[[ONE:.*]] = vek.constant true
// WIRES-DAG: %[[X:.*]] = vek.array_get %a[%[[ZERO]]]
// WIRES-DAG: %[[XV:.*]] = vek.array_get %a_valid[%[[ZERO]]]
// WIRES-DAG: %[[Z:.*]] = vek.array_get %a[%[[ONE]]]
// WIRES-DAG: %[[ZV:.*]] = vek.array_get %a_valid[%[[ONE]]]
// WIRES-DAG: %[[READY:.*]] = vek.array_create %z_ready, %x_ready : i1
// WIRES: vek.output %[[READY]], %[[X]], %[[XV]], %[[Z]], %[[ZV]] :
vek.module @Carried(input %a: !Pair, output x: !ryl.channel<i8>, output z: !ryl.channel<i8>) {
  %same = vek.bitcast %z : !ryl.channel<i8> to !ryl.channel<i8>
  %x = vek.array_get %arr[%zero] : !One, i1
  %arr = vek.array_create %e : !ryl.channel<i8>
  %z = vek.array_get %a[%one] : !Pair, i1
  %e = vek.array_get %a[%zero] : !Pair, i1
  %one = vek.constant 1 : i1
  %zero = vek.constant 0 : i1
  vek.output %x, %same : !ryl.channel<i8>, !ryl.channel<i8>
}

// -----

// A port behind an alias, or an array of them, is lowered as the channel that
// the alias names. The declarations of the aliases go with them.

!C = !ryl.channel<i8>
!Named = !vek.alias<@t::@C, !C>
!Pair = !vek.array<!vek.alias<@t::@D, !Named>, 2>

// CHECK-LABEL: vek.type_scope @t {
// CHECK-NEXT: vek.typedecl @W : i8
// CHECK-NEXT: }
// WIRES-LABEL: vek.type_scope @t {
// WIRES-NEXT: vek.typedecl @W : i8
// WIRES-NEXT: }
vek.type_scope @t {
  vek.typedecl @C : !C
  vek.typedecl @D : !Named
  vek.typedecl @W : i8
}

// CHECK-LABEL: vek.module.extern @Sink(
// CHECK-SAME: input pair: !vek.array<i8, 2>, input pair_valid: !vek.array<i1, 2>, output pair_ready: !vek.array<i1, 2>)
vek.module.extern @Sink(input pair: !Pair)

// WIRES-LABEL: vek.module @Through(
// WIRES-SAME: input %in: i8, input %in_valid: i1, output in_ready: i1, input %out_ready: i1, output out: i8, output out_valid: i1)
// WIRES-NEXT: vek.output %out_ready, %in, %in_valid :
vek.module @Through(input %in: !Named, output out: !Named) {
  vek.output %in : !Named
}

// WIRES-LABEL: vek.module @Top(
// WIRES-SAME: input %y_ready: i1, output y: i8, output y_valid: i1)
// WIRES: %[[T:.*]]:3 = vek.instance "t" of @Through (in: i8 = %a, in_valid: i1 = %a_valid, out_ready: i1 = %y_ready)
// WIRES: vek.instance "s" of @Sink (pair: !vek.array<i8, 2> = %{{.*}}, pair_valid: !vek.array<i1, 2> = %{{.*}}) -> (pair_ready: !vek.array<i1, 2>)
// WIRES: vek.output %[[T]]#0, %{{.*}}, %[[T]]#1, %[[T]]#2 :
vek.module @Top(input %a: !Named, input %b: !Pair, output y: !Named) {
  %0 = vek.instance "t" of @Through (in: !Named = %a) -> (out: !Named)
  vek.instance "s" of @Sink (pair: !Pair = %b) -> ()
  vek.output %0 : !Named
}
