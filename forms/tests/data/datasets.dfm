object StockForm: TForm
  Left = 0
  Top = 0
  Width = 320
  Height = 200
  Caption = 'Stock'
  object Stock: TQXTable
    DataSetType = 'BDE Server'
    DatabaseName = 'STOCKDB'
    Default = True
    Valid = True
    SystemDefault = 'x'
    AutoActive = True
    AutoLocate = True
    AutoLocateFields.Strings = (
      'ITEM')
    AutoEdit = True
    TableName = 'STOCK'
    IndexName = 'ITEM'
    Exclusive = True
    QXBeforeAppend.Source = 'BeforeAppend()'
    QXAfterAppend.Source = 'AfterAppend()'
    QXBeforeDelete.Source = 'BeforeDelete()'
    QXAfterDelete.Source = 'AfterDelete()'
    QXBeforeUpdate.Source = 'BeforeUpdate()'
    QXAfterPost.Source = 'AfterPost()'
    QXBeforePost.Source = 'BeforePost()'
    QXDataChange.Source = 'DataChange()'
    Area = 0
    ReadOnly = True
    OpenMode = omManual
    QXDuplicateCheck.AllNonEmpty = True
    QXDuplicateCheck.Active = True
    QXDuplicateCheck.IndexName = 'ITEM'
    QXAutoNumber.IndexName = 'ITEM'
    QXAutoNumber.Active = True
    QXAutoNumber.FixedExp.Source = '''S'''
    QXAutoNumber.Number = 4
    QXAutoNumber.Start = 5
    QXAutoNumber.Gap = 2
    WhileChar = 200
    UseSysWhileChar = False
  end
  object Lines: TQXTable
    TableName = 'LINES'
    RepeatCheck = True
    AutoNum = True
    QXIndexName = 'LOT'
    Area = 0
    OpenMode = omClose
    WhileChar = 255
  end
  object StockLink: TQXRelation
    SelfTable = Stock
    RelTable = Lines
    FieldExp = 'ITEM'
    Relmode = rel1toM
    IsDelRelRangeRecord = True
  end
  object StockTrans: TQXTransAction
    AutoAppend = True
    seekMode = smAll
    TransActionMode = tmReplace
    SourceTable = Lines
    TargetTable = Stock
    SourceExp = 'QTY * 2'
    SeekFields.Strings = (
      'ITEM'
      'LOT')
    TargetField = 'QTY'
    ReplaceMode = rmDiff
    OnError.Source = 'Alarm()'
  end
  object Orders: TQXSQL
    StoredProcName = 'SHIPPED'
    SQLExpression.Strings = (
      'select * from ORDERS'
      'where QTY > &(nMin)')
    Wizard = True
    Select.Strings = (
      'ITEM, QTY')
    From.Strings = (
      'ORDERS')
    Where.Strings = (
      'QTY > 1')
    Group.Strings = (
      'ITEM')
    Order.Strings = (
      'ITEM DESC')
    Another.Strings = (
      '-- kept')
    StringCharacter = '"'
    DateCharacter = '#'
    QXBeforePost.Source = 'CheckOrder()'
    CacheMode = CacheManual
    ExtendedCacheManual = True
    ModifySQL.Strings = (
      'update ORDERS set QTY = 1')
    InsertSQL.Strings = (
      'insert into ORDERS (QTY) values (1)')
    DeleteSQL.Strings = (
      'delete from ORDERS')
    OpenMode = omAllAuto
  end
  object Details: TQXSQL
  end
  object QueryLink: TQXSQLRelation
    ActiveSQL = Orders
    PassiveSQL = Details
    Enabled = False
  end
end
