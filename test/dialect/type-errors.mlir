// RUN: ryl-opt %s --split-input-file --verify-diagnostics

// expected-error @+1 {{unknown  type `nothing` in dialect `ryl`}}
!T = !ryl.nothing

// -----

// expected-error @+2 {{expected one of [ValidReady, FIFO, ValidOnly] for RYL channel wire signaling standard, got: fifo}}
// expected-error @+1 {{failed to parse ChannelTypeImpl parameter 'signaling' which is to be a `::korvo::ryl::ChannelSignaling`}}
!T = !ryl.channel<i8, fifo>

// -----

// expected-error @+2 {{expected integer value}}
// expected-error @+1 {{failed to parse ChannelTypeImpl parameter 'dataDelay' which is to be a `uint64_t`}}
!T = !ryl.channel<i8, FIFO(x)>

// -----

// Counts, widths, delays and indices are unsigned: `-1` is no way to write the
// largest one.

// expected-error @+1 {{expected a number that is not negative}}
!T = !ryl.channel<i8, ValidReady(-1)>

// -----

vek.module @M(input %d: i8, input %v: i1) {
  // expected-error @+1 {{expected a number that is not negative}}
  %c, %r = ryl.wrap.vr %d, %v : i8 delay -1
}

// -----

// expected-error @+1 {{expected a number that is not negative}}
!T = !ryl.window.field<"a", -1>

// -----

// expected-error @+1 {{expected a number that is not negative}}
!T = !ryl.window.field<"a" countWidth -1>

// -----

// expected-error @+1 {{expected a number that is not negative}}
#a = #ryl.appid<"a"[-1]>

// -----

// expected-error @+2 {{integer value too large}}
// expected-error @+1 {{failed to parse AppIDAttr parameter 'index' which is to be a `std::optional<uint64_t>`}}
#a = #ryl.appid<"a"[18446744073709551616]>

// -----

// expected-error @+2 {{invalid kind of type specified: expected ryl.channel, but found 'i8'}}
// expected-error @+1 {{failed to parse ChannelBundleType parameter 'channels' which is to be a `::llvm::ArrayRef<BundledChannel>`}}
!T = !ryl.bundle<[i8 to "req"]>

// -----

// expected-error @+2 {{expected one of [to, from] for Direction of channel (see ChannelBundleImpl for details), got: sideways}}
// expected-error @+1 {{failed to parse ChannelBundleType parameter 'channels'}}
!T = !ryl.bundle<[!ryl.channel<i8> sideways "req"]>

// -----

// expected-error @+1 {{Invalid Base64 character}}
#a = #ryl.blob<"ab!d">

// -----

// expected-error @+1 {{cannot specify both numItems and countWidth for field 'a'}}
!T = !ryl.window.field<"a", 4 countWidth 16>

// -----

!Widest = !ryl.window.field<"a" countWidth 16777215>
// expected-error @+1 {{countWidth of field 'a' exceeds the widest integer, which has 16777215 bits}}
!T = !ryl.window.field<"a" countWidth 16777216>

// -----

// expected-error @+1 {{only windows into structs are currently supported}}
!T = !ryl.window<"w", i32, []>

// -----

// expected-error @+1 {{invalid field name: "b"}}
!T = !ryl.window<"w", !vek.struct<a: i8>, [<"f", [<"b">]>]>

// -----

// expected-error @+1 {{field '"a"' already consumed by a previous frame}}
!T = !ryl.window<"w", !vek.struct<a: !ryl.list<i8>>, [<"f", [<"a" countWidth 4>, <"a">]>, <"g", [<"a">]>]>

// -----

!S = !vek.struct<a: !vek.array<i8, 4>, b: !ryl.list<i8>>
!Apart = !ryl.window<"w", !S, [<"f", [<"a", 2>]>, <"g", [<"b", 2>]>]>
// expected-error @+1 {{cannot have two array or list fields with num items (in "b")}}
!T = !ryl.window<"w", !S, [<"f", [<"a", 2>, <"b", 2>]>]>

// -----

// expected-error @+1 {{num items is larger than array size in field "a"}}
!T = !ryl.window<"w", !vek.struct<a: !vek.array<i8, 4>>, [<"f", [<"a", 5>]>]>

// -----

// expected-error @+1 {{num items needs a constant array size in field "a"}}
!T = !ryl.window<"w", !vek.struct<a: !vek.array<i8, #vek.param_ref<"N", i32>>>, [<"f", [<"a", 2>]>]>

// -----

// expected-error @+1 {{specification of num items only allowed on array or list fields (in "a")}}
!T = !ryl.window<"w", !vek.struct<a: i8>, [<"f", [<"a", 2>]>]>

// -----

// expected-error @+1 {{bulk transfer (countWidth) only allowed on list fields (in "a")}}
!T = !ryl.window<"w", !vek.struct<a: !vek.array<i8, 4>>, [<"f", [<"a" countWidth 8>]>]>

// -----

// expected-error @+1 {{field '"a"' already has countWidth specified}}
!T = !ryl.window<"w", !vek.struct<a: !ryl.list<i8>>, [<"f", [<"a" countWidth 8>]>, <"g", [<"a" countWidth 8>]>]>

// -----

// An empty name would print as text that does not read back.
// expected-error @+1 {{expected a root module name that is not empty}}
#p = #ryl.appid_path<@""[<"a">]>
