#!/usr/bin/python3
"""The automation server of the tests: a D-Bus service on the session bus that
a program drives through the automation object. Run inside dbus-run-session,
it owns org.qxtest.Sheet (object /org/qxtest/Sheet) and org.qxtest.Another, and
once it owns them writes the bus's address to the file named by its argument
(written whole, then renamed) and serves until it is ended. Started by the bus
with --started, it owns org.qxtest.Started (object /org/qxtest/Started)."""
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.qxtest.Sheet"
IFACE = "org.qxtest.Sheet"
PAGE_IFACE = "org.qxtest.Page"


class Refused(dbus.DBusException):
    _dbus_error_name = "org.qxtest.Error.Refused"


class Page(dbus.service.Object):
    def __init__(self, bus, path, title):
        super().__init__(bus, path)
        self.title = title
        self.lines = []

    @dbus.service.method(PAGE_IFACE, in_signature="s", out_signature="i")
    def Write(self, text):
        self.lines.append(str(text))
        return len(self.lines)

    @dbus.service.method(PAGE_IFACE, in_signature="", out_signature="s")
    def Read(self):
        return "|".join(self.lines)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, iface, name):
        if name == "Title":
            return dbus.String(self.title)
        raise Refused("no property " + name)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ssv")
    def Set(self, iface, name, value):
        if name != "Title":
            raise Refused("no property " + name)
        self.title = str(value)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, iface):
        return {"Title": dbus.String(self.title)}

    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, in_signature="", out_signature="s")
    def Introspect(self):
        return ('<node><interface name="%s">'
                '<method name="Write"><arg direction="in" type="s"/><arg direction="out" type="i"/></method>'
                '<method name="Read"><arg direction="out" type="s"/></method>'
                '<property name="Title" type="s" access="readwrite"/>'
                '</interface></node>' % PAGE_IFACE)


class Sheet(dbus.service.Object):
    def __init__(self, bus, path="/org/qxtest/Sheet"):
        super().__init__(bus, path)
        self.bus = bus
        self.props = {"Caption": dbus.String("Book1"), "Count": dbus.Int32(3),
                      "Ratio": dbus.Double(0.5), "Visible": dbus.Boolean(False)}
        self.pages = {}
        self.calls = []

    @dbus.service.method(IFACE, in_signature="ii", out_signature="i")
    def Add(self, a, b):
        self.calls.append("Add(%d,%d)" % (a, b))
        return a + b

    @dbus.service.method(IFACE, in_signature="ss", out_signature="s")
    def Concat(self, a, b):
        return a + b

    @dbus.service.method(IFACE, in_signature="d", out_signature="d")
    def Scale(self, x):
        return x * 2.5

    @dbus.service.method(IFACE, in_signature="ai", out_signature="i")
    def Sum(self, values):
        return sum(values)

    @dbus.service.method(IFACE, in_signature="s", out_signature="as")
    def Split(self, text):
        return text.split(",")

    @dbus.service.method(IFACE, in_signature="v", out_signature="s")
    def Kind(self, value):
        return type(value).__name__ + ":" + str(value)

    @dbus.service.method(IFACE, in_signature="i", out_signature="is")
    def Both(self, n):
        return n * 2, "n=%d" % n

    @dbus.service.method(IFACE, in_signature="", out_signature="(sid)")
    def Record(self):
        return ("row", 7, 1.5)

    @dbus.service.method(IFACE, in_signature="s", out_signature="")
    def Note(self, text):
        self.calls.append("Note(%s)" % text)

    @dbus.service.method(IFACE, in_signature="", out_signature="s")
    def Calls(self):
        return ";".join(self.calls)

    @dbus.service.method(IFACE, in_signature="s", out_signature="o")
    def OpenPage(self, title):
        path = "/org/qxtest/Sheet/page%d" % (len(self.pages) + 1)
        self.pages[path] = Page(self.bus, path, title)
        return dbus.ObjectPath(path)

    @dbus.service.method(IFACE, in_signature="o", out_signature="s")
    def PageTitle(self, path):
        return self.pages[str(path)].title

    @dbus.service.method(IFACE, in_signature="", out_signature="")
    def Fail(self):
        raise Refused("refused on purpose")

    @dbus.service.method(IFACE, in_signature="", out_signature="h")
    def OpenLog(self):
        return dbus.types.UnixFd(sys.stderr.fileno())

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, iface, name):
        if name not in self.props:
            raise Refused("no property " + name)
        return self.props[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ssv")
    def Set(self, iface, name, value):
        if name not in self.props or name == "Count":
            raise Refused("cannot write " + name)
        self.props[name] = type(self.props[name])(value)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, iface):
        return self.props

    @dbus.service.method(dbus.INTROSPECTABLE_IFACE, in_signature="", out_signature="s")
    def Introspect(self):
        return ('<node><interface name="org.freedesktop.DBus.Properties">'
                '<method name="Get"><arg direction="in" type="s"/><arg direction="in" type="s"/>'
                '<arg direction="out" type="v"/></method></interface>'
                '<interface name="%s">'
                '<method name="Add"><arg name="a" direction="in" type="i"/><arg name="b" direction="in" type="i"/>'
                '<arg direction="out" type="i"/></method>'
                '<method name="Concat"><arg direction="in" type="s"/><arg direction="in" type="s"/>'
                '<arg direction="out" type="s"/></method>'
                '<method name="Scale"><arg direction="in" type="d"/><arg direction="out" type="d"/></method>'
                '<method name="Sum"><arg direction="in" type="ai"/><arg direction="out" type="i"/></method>'
                '<method name="Split"><arg direction="in" type="s"/><arg direction="out" type="as"/></method>'
                '<method name="Kind"><arg direction="in" type="v"/><arg direction="out" type="s"/></method>'
                '<method name="Both"><arg direction="in" type="i"/><arg direction="out" type="i"/>'
                '<arg direction="out" type="s"/></method>'
                '<method name="Record"><arg direction="out" type="(sid)"/></method>'
                '<method name="Note"><arg direction="in" type="s"/></method>'
                '<method name="Calls"><arg direction="out" type="s"/></method>'
                '<method name="OpenPage"><arg direction="in" type="s"/><arg direction="out" type="o"/></method>'
                '<method name="PageTitle"><arg direction="in" type="o"/><arg direction="out" type="s"/></method>'
                '<method name="Fail"/>'
                '<method name="OpenLog"><arg direction="out" type="h"/></method>'
                '<property name="Caption" type="s" access="readwrite"/>'
                '<property name="Count" type="i" access="read"/>'
                '<property name="Ratio" type="d" access="readwrite"/>'
                '<property name="Visible" type="b" access="readwrite"/>'
                '</interface><node name="page1"/></node>' % IFACE)


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    if sys.argv[1:] == ["--started"]:
        name = dbus.service.BusName("org.qxtest.Started", bus)
        sheet = Sheet(bus, "/org/qxtest/Started")
        GLib.MainLoop().run()
        return
    name = dbus.service.BusName(NAME, bus)
    sheet = Sheet(bus)
    second = dbus.service.BusName("org.qxtest.Another", bus)
    if len(sys.argv) > 1:
        tmp = sys.argv[1] + ".part"
        with open(tmp, "w") as f:
            f.write(os.environ["DBUS_SESSION_BUS_ADDRESS"])
        os.rename(tmp, sys.argv[1])
    GLib.MainLoop().run()
    del name, sheet, second


if __name__ == "__main__":
    main()
