create table customers (id integer primary key, name text, city text);
create table products (id integer primary key, title text, price real);
create table orders (id integer primary key, customer_id integer, product_id integer, amount real);
insert into customers values (1, 'Anna', 'Oslo'), (2, 'Bjorn', 'Bergen'), (3, 'Carl', 'Oslo'), (4, 'Dora', null), (5, 'It''s', 'Tromso'), (6, 'Eva', 'Bergen');
insert into products values (1, 'pen', 2.5), (2, 'book', 12.0), (3, 'lamp', 30.0), (4, 'cup', 6.0), (5, 'desk', 120.0);
insert into orders values (1, 1, 2, 120.0), (2, 1, 3, 30.0), (3, 2, 1, 5.0), (4, 3, 5, 240.0), (5, 3, 2, 12.0), (6, 3, 2, 60.0), (7, 7, 4, 6.0), (8, 2, 9, 45.0);
