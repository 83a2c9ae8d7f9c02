-- The geography of the district, the captions of its codes, its settings, and what the compilation keeps about itself.

-- Exactly one row: reports join it without a condition.
CREATE TABLE IF NOT EXISTS Tavo2k_District (
    DistName TEXT, PrLimit INTEGER
) /*sqlite STRICT*/;
CREATE UNIQUE INDEX IF NOT EXISTS Tavo2k_District_Has_One_Row ON Tavo2k_District ((1));

CREATE TABLE IF NOT EXISTS Tavo2k_Block (
    BlkCd TEXT NOT NULL PRIMARY KEY, BlkName TEXT
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_Cluster (
    Cl_Code TEXT NOT NULL PRIMARY KEY, Cl_Name TEXT
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_Village (
    VilCode TEXT NOT NULL PRIMARY KEY, VilName TEXT
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_Panchayat (
    PnchCd TEXT NOT NULL PRIMARY KEY, PnchName TEXT
) /*sqlite STRICT*/;

-- Code lists. Ids above 9 are defined by the state; id 0 of management and category stands for "all". A row is offered
-- in drop-down lists when VISIBLE_YN is 0.
CREATE TABLE IF NOT EXISTS Tavo2k_SchMgt (
    SchMgt_Id INTEGER NOT NULL UNIQUE, SchMgt_Desc TEXT, Language_Desc TEXT
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_SchCat (
    SchCat_Id INTEGER NOT NULL UNIQUE, SchCat_Desc TEXT, Language_Desc TEXT
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_ResiType (
    ResiType_Id INTEGER NOT NULL UNIQUE, ResiType_Desc TEXT, Language_Desc TEXT
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_BldStatus (
    BldStatus_Id INTEGER NOT NULL UNIQUE, BldStatus_Desc TEXT, Language_Desc TEXT, VISIBLE_YN INTEGER
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_Water (
    Water_Id INTEGER NOT NULL UNIQUE, Water_Desc TEXT, Language_Desc TEXT, VISIBLE_YN INTEGER
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_BndryWall (
    BndryWall_Id INTEGER NOT NULL UNIQUE, BndryWall_Desc TEXT, Language_Desc TEXT, VISIBLE_YN INTEGER
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_TchCaste (
    TchCaste_Id INTEGER NOT NULL UNIQUE, TchCaste_Desc TEXT, Language_Desc TEXT, VISIBLE_YN INTEGER
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_TchCat (
    TchCat_Id INTEGER NOT NULL UNIQUE, TchCat_Desc TEXT, Language_Desc TEXT
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_TchAQual (
    TchAQual_Id INTEGER NOT NULL UNIQUE, TchAQual_Desc TEXT, Language_Desc TEXT
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_TchPQual (
    TchPQual_Id INTEGER NOT NULL UNIQUE, TchPQual_Desc TEXT, Language_Desc TEXT
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_TchClsTaught (
    TchClsTaught_Id INTEGER NOT NULL UNIQUE, TchClsTaught_Desc TEXT, Language_Desc TEXT
) /*sqlite STRICT*/;

CREATE TABLE IF NOT EXISTS Tavo2k_TchSubTaught (
    TchSubTaught_Id INTEGER NOT NULL UNIQUE, TchSubTaught_Desc TEXT, Language_Desc TEXT
) /*sqlite STRICT*/;

-- Also the list of report languages: a description begins with its code, as in "19 - English".
CREATE TABLE IF NOT EXISTS Tavo2k_MedInstr (
    MedInstr_Id INTEGER NOT NULL UNIQUE, MedInstr_Desc TEXT, VISIBLE_YN INTEGER
) /*sqlite STRICT*/;

-- SetSubId is the number of supplementary variables in use in the report-card section SetId.
CREATE TABLE IF NOT EXISTS Tavo2k_Settings (
    SetId INTEGER NOT NULL UNIQUE, SetSubId INTEGER
) /*sqlite STRICT*/;

-- The captions of the supplementary variables, such as "EQP1", per year.
CREATE TABLE IF NOT EXISTS Tavo2k_VarSettings (
    Ac_Year TEXT NOT NULL,
    Var_Id TEXT /*postgres COLLATE "C"*/ NOT NULL,
    Var_Lbl TEXT, Language_Desc TEXT,
    PRIMARY KEY (Ac_Year, Var_Id)
) /*sqlite STRICT*/;

-- Stored supplementary reports, each a query in pieces. They are listed, never run.
CREATE TABLE IF NOT EXISTS Tavo2k_Supreports (
    Rep_Code INTEGER NOT NULL, Rep_Cat INTEGER NOT NULL,
    Rep_Title TEXT, Rep_Desc TEXT,
    Rep_Statement1 TEXT, Rep_Statement2 TEXT, Rep_Statement3 TEXT, Rep_Statement4 TEXT, Rep_Statement5 TEXT,
    Rep_From1 TEXT, Rep_From2 TEXT, Rep_Where1 TEXT, Rep_Where2 TEXT, Rep_Where3 TEXT,
    Rep_Group TEXT, Rep_Having TEXT, Rep_Order TEXT,
    PRIMARY KEY (Rep_Code, Rep_Cat)
) /*sqlite STRICT*/;

-- The last complete run of each compilation (1 schools, 2 villages) and year.
CREATE TABLE IF NOT EXISTS Tavo2k_Process (
    Process_Id INTEGER NOT NULL, Ac_Year TEXT NOT NULL,
    Process_Date /*postgres TIMESTAMP(0)*/ /*sqlite TEXT*/,
    Data_Modified INTEGER,
    PRIMARY KEY (Process_Id, Ac_Year)
) /*sqlite STRICT*/;

-- What the rollback-segment statements are checked against and recorded in.
CREATE TABLE IF NOT EXISTS Dba_Rollback_Segs (
    Segment_Name TEXT NOT NULL PRIMARY KEY, Tablespace_Name TEXT,
    Min_Extents INTEGER, Max_Extents INTEGER, Status TEXT
) /*sqlite STRICT*/;
