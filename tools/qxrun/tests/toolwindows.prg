* The clock, calendar, gauge and timer made by a program, and the clock,
* calendar and calculator windows opened from it.
k = NEWOBJ('TQXClock', 'CLOCK1', 'MAIN')
k.Mode = 0
k.SecVisible = 0
? TYPE('k'), k.Name, k.Mode, k.SecVisible, k.Running, k.Width
d = NEWOBJ('TQXCalendar', 'CAL1', 'MAIN')
d.Date = '20240131'
d.Date = '20240430'
? d.Date, d.Year, d.Month, d.Day
d.Mode = 0
? d.Year, d.Date
g = NEWOBJ('TQXGauge', 'GAUGE1', 'MAIN')
g.MaxValue = 200
g.AddProgress(51)
? g.Progress, g.PercentDone
g.AddProgress(-500)
? g.Progress, g.PercentDone
t = NEWOBJ('TQXTimer', 'TIMER1', 'MAIN')
t.Interval = 250
? t.Interval, t.Enabled
CLOCK()
CALENDAR()
CALCULATOR()
? 'opened'
? DELOBJ(t), DELOBJ(g), DELOBJ(d), DELOBJ(k)
o = NEWOBJ('TQXOleControl', 'OLE1', 'MAIN')
? o.Configuration, o.Width, o.Height
TRY
  x = o.ExecFunc('Refresh')
ERROR
  ? 'refused'
ENDTRY
? DELOBJ(o)
