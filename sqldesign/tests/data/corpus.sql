select a from t
select all a, b from t
select distinct a.x, b.y from a, b where a.k = b.k order by a.x desc
select a into b from t
select a from db.dbo.t x
select a from db..t
select a from t(nolock) x
select * from t where x = 1 and y = 2 and z = 3
select * from t where x = 1 or y = 2 or z = 3
select * from t where x = 1 and y = 2 or z = 3 and w = 4
select * from t where not (x = 1 or y = 2)
select * from t where x between 1 and 5
select * from t where a = 'x or y' and b = "p and q"
select * from t where x in (1,2,3) or y not in ('a','b')
select * from t where x like 'a%' and y is not null
select * from t where (a = 1 or b = 2) and c = 3
select * from t where a = 1 and (b = 2 or (c = 3 and d = 4))
select * from t where ((a = 1))
select * from t where a = 1 and not b = 2
select * from t where not a = 1 and b = 2
select * from t where a = 1 or not (b = 2 and c = 3)
select a.x from a inner join b on a.x = b.y left join c on b.z = c.z
select a.x from a join b on a.x = b.y
select a.x from a cross join b
select a.x from a cross join b inner join c on b.k = c.k
select a.x from a left outer join b on a.k = b.k right outer join c on b.j = c.j full join d on c.m = d.m
select a.x from a full outer join b on a.k = b.k and a.j = b.j
select a.x from a right join b on a.k = b.k where a.x > 1 group by a.x having count(*) > 1 order by a.x
select a.x from a as p inner join b as q on p.k = q.k
select a.x from a inner join b on a.k = b.k or a.j = b.j
select x, count(*) from t group by x
select x, y, sum(z) from t group by x, y having sum(z) > 10 and count(*) < 5
select x from t group by all x
select x from t group by (x), (y)
select x from t where y > 0 group by x having max(y) > 3 order by x desc
select x, count(*) n from t group by x having count(*) > 1 or min(y) = 0
select x from t where y in (select y from u)
select x from t where y not in (select y from u where z = 1)
select x from t where exists (select * from u where u.k = t.k)
select x from t where not exists (select * from u where u.k = t.k)
select x from t where y = any (select y from u)
select x from t where y > all (select y from u)
select x from t where y < some (select y from u)
select x from t where y = (select max(y) from u)
select x from t where y in (select y from u where z in (select z from v))
select (select count(*) from t) from u
select (select count(*) from t) n from u
select (select count(*) from t) as n, a from u
select * from (select x from t) d
select * from (select x from t) as d
select d.x from (select x, y from t where y > 0) d, u where d.x = u.x
select * from (select x from t)
select a, c = case when a = 1 then 'y' end from t
select a, c = case x when 1 then 'a' when 2 then 'b' else 'c' end from t
select a from t where case when a = 1 then 1 else 0 end = 1
select a from t where x = case when a = 1 then 2 else 3 end
select a from t where case when a = 1 then b = 2 else c = 3 end
select a from t union select b from u
select a from t union all select b from u
select a from t union select b from u union select c from v
select a from t union all select b from u union select c from v union all select d from w
select a from t where x = 1 union select b from u where y = 2 order by 1
select "a b" from "my table" where "c d" = 'x'
select "a b" x from "my table" m
select 'it''s' from t
select a, 'select' from t
select a from t where b = 'from'
select a.b, a.c from schema1.dbo.tab1 a, schema1.dbo.tab2 b
select a + b, a - b, a * b, a / b from t
select a % 2 m from t
select a from t where a >= 1 and a <= 2 and a <> 3 and a != 4
select a from t where a !< 1 and a !> 9
select sum(a * b) total from t
select total = sum(a) from t
select upper(name) n, lower(city) c from customers
select count(*) from t
select count(distinct a) from t
select max(a), min(b), avg(c) from t
select a from t order by a
select a from t order by a asc, b desc, c
select a from t order by 1, 2 desc
select t.* from t
select t.*, u.x from t, u where t.k = u.k
select @var from t
select #tmp.a from #tmp
select a$ from t$
select a from t where a = @p1 and b = @p2
select a from t where b = &(mvar)
select a from t where b = &x
select a,b,c from t where a=1 and b<>2
SELECT A FROM T WHERE B = 1 ORDER BY A DESC
Select a From t Where b In (Select b From u)
select a from t inner join u on t.k = u.k where t.x = 1 order by a desc
select a from t where x = 1 order by a
select a from t where (x = 1 or y = 2) and (z = 3 or w = 4) and v = 5
select a from t where x = 1 or y = 2 and z = 3 or w = 4
select a from t where x = 1 and y = 2 or z = 3
select a from t where (x = 1 and (y = 2 or (z = 3 and (w = 4 or v = 5))))
select a from t where coalesce(x, 0) = 0 and isnull(y, 1) = 1
select a from t where x in (select x from u where y = any (select y from v))
select a, (select b from u where u.k = t.k) b from t where exists (select 1 from v)
select a from (select a from (select a from t) x) y
select a from t where a = 1 union all select a from (select a from u) d where a = 2
select a from t where dt >= '2020-01-01' and dt < '2021-01-01'
select a from t where name = 'O''Brien' or name = 'x"y'
