// A design that reports telemetry, built for a board that has no use for it.

!Report = !ryl.bundle<[!ryl.channel<i0> to "get", !ryl.channel<i32> from "data"]>

ryl.service.std.telemetry @Telemetry

vek.module @Top(input %count: i32) {
  ryl.service.instance #ryl.appid<"telemetry"> svc @Telemetry
      impl as "tie_off"() : () -> ()

  %report = ryl.service.req <@Telemetry::@report>(#ryl.appid<"count">) : !Report
  %get = ryl.bundle.unpack %data from %report : !Report
  %nothing, %asked = ryl.unwrap.vr %get, %taken : i0
  %data, %taken = ryl.wrap.vr %count, %asked : i32
}
