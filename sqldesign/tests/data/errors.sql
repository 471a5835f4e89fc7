update t set a = 1
insert into t values (1)
delete from t
select a from t where (b = 1
select a from t where x in (select b from u union select c from v)
select a from t where
select a from t group by
select a from t x y z
select a from t order by a + 1
select a from t where x in (select b from u order by b)
select a
select from t
select a from t having
select a from t where a = 1, b = 2
select a from t where a = 1 and
select a from t where and a = 1
select a from t where a = 1 or
select (select a into b from u) from t
select a from t where x in (select b into c from u)
select case when a = 1 then 'y' end as c from t
select a from t cross join u on t.k = u.k
select a from dbo.t join u on t.x = u.x
select a from t, (select b from u) x y
show tables
select a, case when a > 1 then 'x' end from t
