// RUN: ryl-opt %s --lower-ryl-types | FileCheck %s

!Packet = !vek.struct<hdr: i8, data: !vek.array<i8, 10>>
!Items = !vek.struct<items: !ryl.list<i16>>
!Two = !vek.struct<a: !ryl.list<i8>, b: !ryl.list<i4>>
!Named = !vek.struct<a: !vek.alias<@t::@A, !vek.array<i8, 3>>>

// CHECK-LABEL: @Windows(
vek.module.extern @Windows(
  // CHECK-SAME: chunks: !vek.union<first: !vek.struct<hdr: i8>, body: !vek.struct<data: !vek.array<i8, 4>>, body_leftOver: !vek.struct<data: !vek.array<i8, 2>>>,
  input chunks: !ryl.window<"w", !Packet, [<"first", [<"hdr">]>, <"body", [<"data", 4>]>]>,
  // CHECK-SAME: stream: !vek.struct<items: !vek.array<i16, 4>, items_size: i2, last: i1>,
  input stream: !ryl.window<"w", !Items, [<"", [<"items", 4>]>]>,
  // CHECK-SAME: bulk: !vek.union<hdr: !vek.struct<items_count: i16>, data: !vek.struct<items: !vek.array<i16, 4>>>,
  input bulk: !ryl.window<"w", !Items, [<"hdr", [<"items" countWidth 16>]>, <"data", [<"items", 4>]>]>,
  // CHECK-SAME: single: !vek.struct<items: i16, last: i1>,
  input single: !ryl.window<"w", !Items, [<"", [<"items">]>]>,
  // CHECK-SAME: named: !vek.union<f: !vek.struct<a: i8, b: i4>>,
  input named: !ryl.window<"w", !vek.struct<a: !vek.array<i8, 3>, b: i4>, [<"f", [<"a">, <"b">]>]>,

  // CHECK-SAME: rest: !vek.union<"": !vek.struct<hdr: i8, data: !vek.array<i8, 3>>, _leftOver: !vek.struct<hdr: i8, data: !vek.array<i8, 1>>>,
  input rest: !ryl.window<"w", !Packet, [<"", [<"hdr">, <"data", 3>]>]>,
  // CHECK-SAME: whole: !vek.struct<data: !vek.array<i8, 10>>,
  input whole: !ryl.window<"w", !Packet, [<"", [<"data", 10>]>]>,
  // CHECK-SAME: lists: !vek.struct<a: i8, last: i1, b: !vek.array<i4, 1>, b_size: i0, last: i1>,
  input lists: !ryl.window<"w", !Two, [<"", [<"a">, <"b", 1>]>]>,
  // CHECK-SAME: empty: !vek.union<>,
  input empty: !ryl.window<"w", !Packet, [<"f", []>]>,
  // CHECK-SAME: aliases: !vek.alias<@t::@S_w, !vek.struct<a: !vek.alias<@t::@A, !vek.array<i8, 3>>>>)
  input aliases: !ryl.window<"w", !vek.alias<@t::@S, !Named>, [<"", [<"a">]>]>)
