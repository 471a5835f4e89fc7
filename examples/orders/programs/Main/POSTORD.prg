* Repeats the current customer's last order as a new order dated today: the
* order goes into ORDERS (numbered by its record, as every order is) and its
* amount onto the customer's balance. A customer without orders gets one of 100.
cCust = CUSTOMER->CUSTNO
SELECT ORDERS
GO BOTTOM
nAmount = IIF(AMOUNT > 0, AMOUNT, 100)
APPEND BLANK
REPLACE CUSTNO WITH cCust, ODATE WITH DATE(), AMOUNT WITH nAmount
nOrder = RECNO()
REPLACE ORDERNO WITH nOrder
SELECT CUSTOMER
REPLACE BALANCE WITH BALANCE + nAmount
RETURN nOrder
