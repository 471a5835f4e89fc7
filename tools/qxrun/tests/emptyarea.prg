? "before"
? A->NAME
? "after"
