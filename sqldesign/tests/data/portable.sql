select id, name from customers
select c.id, c.name from customers c where c.city = 'Oslo'
select distinct city from customers order by city
select id, name from customers where id > 2 and id <= 5
select id from customers where city = 'Oslo' or city = 'Bergen'
select id from customers where city = 'Oslo' and id > 1 or city = 'Bergen'
select id from customers where city = 'Oslo' or id > 1 and city = 'Bergen'
select id from customers where not (city = 'Oslo' or city = 'Bergen')
select id from customers where id between 2 and 4
select id from customers where name like 'A%' or name like 'B%'
select id from customers where city in ('Oslo','Bergen') and id <> 3
select id from customers where city is null or id != 1
select c.name, o.amount from customers c inner join orders o on c.id = o.customer_id
select c.name, o.amount from customers c join orders o on c.id = o.customer_id where o.amount > 100
select c.name, o.amount from customers c left join orders o on c.id = o.customer_id
select c.name, o.amount from customers c left outer join orders o on c.id = o.customer_id order by c.name, o.amount desc
select c.name, o.amount from orders o right join customers c on c.id = o.customer_id
select c.name, o.amount from orders o right outer join customers c on c.id = o.customer_id
select c.name, o.amount from customers c full join orders o on c.id = o.customer_id
select c.name, o.amount from customers c full outer join orders o on c.id = o.customer_id
select c.name, p.title from customers c cross join products p
select c.name, o.amount, p.title from customers c inner join orders o on c.id = o.customer_id inner join products p on o.product_id = p.id
select c.name, p.title from customers c left join orders o on c.id = o.customer_id left join products p on o.product_id = p.id where p.price > 5 or p.price is null
select c.name, o.amount from customers c inner join orders o on c.id = o.customer_id and o.amount > 50
select customer_id, count(*) n from orders group by customer_id
select customer_id, sum(amount) as total from orders group by customer_id having sum(amount) > 100
select customer_id, product_id, count(*) from orders group by customer_id, product_id having count(*) > 1 order by customer_id
select city, count(*) from customers where id > 0 group by city having count(*) >= 1 order by city desc
select id from customers where id in (select customer_id from orders)
select id from customers where id not in (select customer_id from orders where amount > 100)
select id from customers c where exists (select id from orders o where o.customer_id = c.id)
select id from customers c where not exists (select id from orders o where o.customer_id = c.id)
select name, (select count(*) from orders o where o.customer_id = c.id) from customers c
select name, (select count(*) from orders o where o.customer_id = c.id) n from customers c
select name, (select max(amount) from orders o where o.customer_id = c.id) as top from customers c
select * from (select id, name from customers where id > 1) d
select d.id from (select id, city from customers) as d where d.city = 'Oslo'
select * from (select customer_id, sum(amount) s from orders group by customer_id) t where t.s > 100
select * from customers
select c.* from customers c
select id from products where case when price > 10 then 1 else 0 end = 1
select id from products where (case when price > 10 then 1 else 0 end) = 1 and id > 0
select id, price * 2 as doubled, price + 1 plus from products
select id, price - 1 from products where price - 1 > 0
select id, price / 2 half from products order by half
select "id", "name" from customers
select c."name" from customers c where c."city" = 'Oslo'
select id from "customers" where "id" > 1
select id, name from customers where name = 'It''s'
select id, 'a or b' from customers where name <> 'x and y'
select id from customers where (id = 1 or id = 2) and (city = 'Oslo' or city = 'Bergen')
select id from customers where id = 1 or (id = 2 and city = 'Oslo') or id = 3
select id from customers where not (id = 1)
select count(distinct city) from customers
select upper(name), lower(city) from customers order by 1
select id from customers where coalesce(city, 'none') = 'none'
select o.id from orders o, customers c where o.customer_id = c.id and c.city = 'Bergen'
select o.id, c.name from orders o, customers c, products p where o.customer_id = c.id and o.product_id = p.id
select id from orders where amount >= 100 order by amount desc, id asc
select min(amount), max(amount), avg(amount) from orders
select customer_id from orders group by customer_id having count(*) > 1 and sum(amount) > 50
select id from customers where id in (select customer_id from orders where product_id in (select id from products where price > 5))
select id from customers where city = (select city from customers where id = 1)
select id from customers where city = 'Oslo' union select id from customers where city = 'Bergen'
select city from customers union all select title from products
select id, name from customers where id < 3 union select id, title from products where price > 20 order by 1
select name from customers where city = 'Oslo' union all select name from customers where id > 4 order by name desc
select c.name from customers c inner join orders o on c.id = o.customer_id union select title from products p left join orders o on p.id = o.product_id where o.id is null order by 1
