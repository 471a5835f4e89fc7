#!/usr/bin/python3
# A window that drags files as a file manager does, for the drop tests: a
# press on it and a move start a drag of the files named after the report
# file, offered as a URI list; the report file gets "refused" when the drop
# is refused and "ended" when the drag is over.
import sys

import gi

gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, Gio, Gtk  # noqa: E402

report_path = sys.argv[1]
uris = [Gio.File.new_for_path(p).get_uri() for p in sys.argv[2:]]


def report(word):
    with open(report_path, "a") as f:
        f.write(word + "\n")


window = Gtk.Window(title="QxDragSource")
window.set_default_size(160, 100)
window.move(40, 320)
box = Gtk.EventBox()
box.add(Gtk.Label(label="files"))
window.add(box)
box.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, [Gtk.TargetEntry.new("text/uri-list", 0, 0)],
                    Gdk.DragAction.COPY)
box.connect("drag-data-get", lambda w, ctx, data, info, time: data.set_uris(uris))
box.connect("drag-failed", lambda w, ctx, result: report("refused") or False)
box.connect("drag-end", lambda w, ctx: report("ended"))
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
